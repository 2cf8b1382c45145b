#pragma once
// What the level builder's placers share while one level is built: the level, the pools, the run
// state, the edit-mode stretch, and what earlier placers placed for later entries to refer to.

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "game/level/level_check.hpp"
#include "game/level/level_data.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace trailshot {

class Balloons;
class Boss;
class FinishPool;
class MagazineGun;
class MngLogic;
class MngPool;
class TargetShoot;

struct BuildContext {
    BuildContext(const LevelData& file, std::string_view name, engine::World& w, MngPool& pools, FinishPool* finish,
                 MngLogic& state, TemplateCounts templates)
        : level(file), source(name), world(w), pool(pools), finishPool(finish), run(state), counts(templates) {}

    const LevelData& level;
    std::string_view source;  // names the level in every problem reported
    engine::World& world;
    MngPool& pool;
    FinishPool* finishPool;  // nullptr in a scene without the finish
    MngLogic& run;
    TemplateCounts counts;
    int towerModel = 0;      // the castle chosen for this level
    float stretch = 1;       // the edit mode stretches the level along its stretches
    int levelTurns = 0;      // valid turn pieces in the file

    // Filled in by the track placer.
    int turnCount = 0;
    bool leftTrack = false;
    int heading = 0;  // the runner's heading on the stretch being laid, degrees (0, 90, 180, 270)
    // Placed so far, by file position (nullptr where a copy failed), for later references.
    std::vector<engine::Object*> saws, glasses, squares;
    std::vector<TargetShoot*> targets;
    std::vector<Boss*> bosses;
    std::vector<Balloons*> balloons;
    std::vector<MagazineGun*> magazines;

    // An element's position in the (possibly stretched) level.
    engine::Vec3 ElementPos(engine::Vec3 p) const;
    // What a gun aims at; nothing (keep the template's) for a reference that is not valid.
    std::optional<engine::Object*> ResolveTarget(const TargetRef& ref) const;
};

void SetYaw(engine::Object& o, float yaw);

// One placer per kind of level entry (track_placers.cpp, element_placers.cpp, gun_placers.cpp).
void PlaceTrack(BuildContext& c);
void PlaceBulletItems(BuildContext& c);
void PlacePowerGates(BuildContext& c);
void PlaceSaws(BuildContext& c);
void PlaceNailBoards(BuildContext& c);
void PlaceNails(BuildContext& c);
void PlaceTurntables(BuildContext& c);
void PlaceBulkheads(BuildContext& c);
void PlaceGlass(BuildContext& c);
void PlaceCrates(BuildContext& c);
void PlaceTargets(BuildContext& c);
void PlaceBosses(BuildContext& c);
void PlaceBalloons(BuildContext& c);
void PlacePistols(BuildContext& c);
void PlaceMagazines(BuildContext& c);
void PlaceRevolvers(BuildContext& c);
void PlaceCastle(BuildContext& c);

struct Placer {
    const char* what;  // the level file's key, or what it places
    void (*place)(BuildContext&);
};

// In build order: the track first (it measures the run and counts the turns), guns after what they
// aim at, revolvers after the magazines they load, the castle at the end of the last stretch.
inline constexpr Placer kPlacers[] = {
    {"map", PlaceTrack},
    {"itemBullet", PlaceBulletItems},
    {"portPower", PlacePowerGates},
    {"saw", PlaceSaws},
    {"nailBoard", PlaceNailBoards},
    {"nail", PlaceNails},
    {"turntable", PlaceTurntables},
    {"bulkhead", PlaceBulkheads},
    {"glass", PlaceGlass},
    {"square", PlaceCrates},
    {"targetShoot", PlaceTargets},
    {"boss", PlaceBosses},
    {"balloon", PlaceBalloons},
    {"gunBarrier1", PlacePistols},
    {"magazineGuns", PlaceMagazines},
    {"gunBarrier2", PlaceRevolvers},
    {"castle", PlaceCastle},
};

}  // namespace trailshot
