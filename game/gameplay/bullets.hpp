#pragma once
// The bullets of a run: the chain behind the runner (BulletEle), bullets lying on the track, on
// a turntable or in a gun slot (BulletItem), and bullets fired by roadside guns (BulletShoot).
// A bullet's look is its skin, 0 to 5, chosen by the run's power.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

#include <string>
#include <vector>

namespace trailshot {

// Local placement and look of one skin, indexed by skin number.
struct BulletSkinTable {
    std::vector<engine::Vec3> poss;
    std::vector<engine::Vec3> angles;
    std::vector<engine::Vec3> scales;
    std::vector<std::string> meshes;
    std::vector<std::string> textures;
};

class BulletEle : public engine::ComponentOf<BulletEle> {
public:
    engine::Ref<BulletEle> target;             // the bullet this one follows; none for the head
    engine::Ref<engine::Object> filter;        // shows the skin's mesh
    engine::Ref<engine::Object> renderer;      // shows the skin's texture; its parent spins
    engine::Ref<engine::Object> pointFollow;   // where the next bullet sits (local z -0.4248, -0.27 on a ramp)
    engine::Ref<engine::Object> rb;            // the body that receives jump and landing velocities
    bool isPlay = true;                        // following in chain mode
    bool isDie = false;                        // consumed: hidden and reusable by the pool

    void ChangeSkin(int index);
    int IndexSkin() const { return indexSkin; }

private:
    bool isInSlope = false;
    int indexSkin = 0;
};

class BulletItem : public engine::ComponentOf<BulletItem> {
public:
    BulletSkinTable skins;  // the pickup template's table is the one every bullet reads
    engine::Ref<engine::Object> filter;
    engine::Ref<engine::Object> renderer;

    void ChangeSkin(int index);
    int IndexSkin() const { return indexSkin; }

private:
    int indexSkin = 0;
};

class BulletShoot : public engine::ComponentOf<BulletShoot> {
public:
    float speed = 40;  // units per second
    engine::Ref<engine::Object> filter;
    engine::Ref<engine::Object> renderer;
    engine::Ref<engine::Object> rb;
    engine::Ref<engine::Object> dir;  // child behind the bullet fixing its flight direction

    void ChangeSkin(int index);
    int IndexSkin() const { return indexSkin; }

private:
    int indexSkin = 0;
};

}  // namespace trailshot
