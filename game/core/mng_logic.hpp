#pragma once
// The level builder and the run state. When the scene wakes it gives the runner its starting
// bullets and power; in its start step it loads level file "Map/Lv" + saved "IndexLv" and builds
// the world from the pools (CreateMap); during the run it holds power, bullet skin, run gold and
// run length. ChangePower is the only way power changes.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "game/level/level_data.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace trailshot {

class Player;
class Tower;
class ListGunFinish;
class ParabolRoot;

class MngLogic : public engine::ComponentOf<MngLogic> {
public:
    int powerInfo = 0;                     // the runner's power; never negative
    int bulletInfo = 0;                    // starting bullets (saved "LvBullet"); revive adds them again
    engine::Ref<Player> player;
    engine::Ref<Tower> tower;              // the castle built for this level
    engine::Ref<engine::Object> light;     // the scene light
    engine::Ref<ListGunFinish> listGunFinish;
    engine::Ref<ParabolRoot> parabolaRoot;
    engine::Ref<engine::Object> finish;    // the finish marker, placed by the level's finish entry
    engine::Ref<engine::Object> water;     // the water plane
    bool isPlay = false;                   // true from the first touch while the run is on
    int indexBullet = 0;                   // bullet skin, 0 to 5
    int goldInGame = 0;                    // gold collected this run
    float metters = 0;                     // run length, for the progress bar
    bool isEditMap = false;                // build stretched by scaleMap (designers' edit mode)
    float scaleMap = 1;
    std::vector<engine::Ref<engine::Object>> turns;  // turn pieces in "map" order
    // What was built: the level resource ("Map/Lv3") or file path, and whether it stands in for
    // one that could not be read (level 1 built instead).
    std::string levelBuilt;
    bool levelFallback = false;

    // The level file loaded when "IndexLv" names none that can be read.
    static constexpr int kFallbackLevel = 1;

    // Starting bullets and power.
    void Awake() override;
    // Loads and builds the level.
    void Start() override;

    // Adds `power` (the result never below 0), shows it over the runner and re-skins the head
    // bullet and the chain; pickups on the track too unless isAwake (the level start).
    void ChangePower(int power, bool isAwake);
    // Bullet skin for a power: 0 below 200, then one more per 100 up to 5 from 600.
    static int SkinForPower(int power);

    // Reads "Map/Lv" + n; a missing or unreadable file is reported and level 1 is built instead
    // (the saved "IndexLv" stays as it was).
    void LoadLevel(int n);
    // Reads a level file from disk (tools); a missing or broken file builds level 1 instead.
    void LoadLevelFile(const std::filesystem::path& path);
    // Builds the world from a level. Problems are reported once each, naming `source`; a bad
    // entry is skipped and a bad reference left unset, and the rest is built.
    void CreateMap(const LevelData& level, std::string_view source);

private:
    void RestartAtCheckpoint(std::string_view source, bool leftTrack, const std::vector<engine::Object*>& bosses,
                             const std::vector<engine::Object*>& saws);
};

}  // namespace trailshot
