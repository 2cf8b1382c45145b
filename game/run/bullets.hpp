#pragma once
// The bullets of a run: the chain behind the runner (BulletEle), bullets lying on the track, on
// a turntable or in a gun slot (BulletItem), and bullets fired by roadside guns (BulletShoot).
// A bullet's look is its skin, 0 to 5, chosen by the run's power.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
struct Contact;
}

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
    // Where the follow point sits behind a bullet (local z): on level road and up a ramp, and how
    // long it takes to move between the two.
    static constexpr float kLevelFollow = -0.4248f;
    static constexpr float kSlopeFollow = -0.27f;
    static constexpr float kFollowSeconds = 0.1f;

    engine::Ref<BulletEle> target;             // the bullet this one follows; none for the head
    engine::Ref<engine::Object> filter;        // shows the skin's mesh
    engine::Ref<engine::Object> renderer;      // shows the skin's texture; its parent spins
    engine::Ref<engine::Object> pointFollow;   // where the next bullet sits (kLevelFollow, kSlopeFollow)
    engine::Ref<engine::Object> rb;            // the body that receives jump and landing velocities
    bool isPlay = true;                        // following in chain mode
    bool isDie = false;                        // consumed: hidden and reusable by the pool

    // Shows the run's skin each time it appears (when there is a hub).
    void OnEnable() override;
    // Spins, then follows its target: rigid along the running axis, supple across it.
    void Update() override;
    // A "Slope2" ramp shortens the spacing behind this bullet while it is on it.
    void OnTriggerEnter(const engine::Contact& contact) override;
    void OnTriggerExit(const engine::Contact& contact) override;

    // Moves the follow point to its ramp or level-road place.
    void MovePointFollow(bool onSlope);
    // Places the bullet at its target's follow point (x and z), keeping its height.
    void SetPos();
    // Shows skin `index` from the pickup template's table and grows into it; the skin already
    // shown is left alone.
    void ChangeSkin(int index);
    int IndexSkin() const { return indexSkin; }
    bool IsInSlope() const { return isInSlope; }

private:
    void FollowChain(const engine::Vec3& f, int dirX, float dt);
    void FollowFeeding(const engine::Vec3& f, int dirX, float dt);

    bool isInSlope = false;
    int indexSkin = 0;
    // The spin of one frame, kept while the frame time stays the same (bits of the frame time).
    std::uint32_t spinDtBits = 0xffffffffu;  // no frame time has these bits (a NaN)
    engine::Quat spinStep{1, 0, 0, 0};
};

class BulletItem : public engine::ComponentOf<BulletItem> {
public:
    BulletSkinTable skins;  // the pickup template's table is the one every bullet reads
    engine::Ref<engine::Object> filter;
    engine::Ref<engine::Object> renderer;

    void OnEnable() override;
    // Applies its own table's entry `index` at once (no growing).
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

    void OnEnable() override;
    // Flies straight ahead: velocity = speed * (position - dir's position).
    void Update() override;
    // Applies the pickup template's entry `index` at once, its yaw negated.
    void ChangeSkin(int index);
    // Stops any spin and turns to face `point`.
    void ChangeAngle(const engine::Vec3& point);
    int IndexSkin() const { return indexSkin; }

private:
    int indexSkin = 0;
};

}  // namespace trailshot
