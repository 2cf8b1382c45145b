#pragma once
// The level file's model: one level as plain data, exactly the values the file holds.
//
// Missing values read as empty (0, false, an empty array); that is why every field has a zero
// default. Cross-references are positions inside another array of the same file, kept as read;
// -1 stands for "no reference" (the optional "couple" and "gunCouple" keys).

#include "engine/core/math.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace trailshot {

// Map piece "index" values with a meaning of their own; 0 to 10 are the track templates.
namespace piece {
inline constexpr int kStraight = 0;
inline constexpr int kHalfLine = 1;
inline constexpr int kCheckpoint = 3;  // the pistol-effect marker; built unturned
inline constexpr int kRunEnd = 4;
inline constexpr int kTurn = 10;
inline constexpr int kFinish = 11;  // and anything above
}  // namespace piece

// Target type codes of a gun's target reference.
enum class TargetType : int { Glass = 0, Square = 1, TargetShoot = 2, Boss = 3, Balloon = 4 };
inline constexpr int kTargetTypeCount = 5;

struct MapPiece {
    int index = 0;
    engine::Vec3 pos{0};
    float angle = 0;
    float size = 0;       // straight pieces: length (z scale)
    bool isLeft = false;  // half-line and turn pieces
    bool IsFinish() const { return index >= piece::kFinish; }
    friend bool operator==(const MapPiece&, const MapPiece&) = default;
};

struct ItemBulletEntry {
    engine::Vec3 pos{0};
    engine::Vec3 angle{0};  // all three Euler angles
    friend bool operator==(const ItemBulletEntry&, const ItemBulletEntry&) = default;
};

struct PortPowerEntry {
    engine::Vec3 pos{0};
    float angle = 0;
    int stateMove = 0;
    float center = 0;
    int power = 0;
    int couple = -1;
    friend bool operator==(const PortPowerEntry&, const PortPowerEntry&) = default;
};

struct SawEntry {
    engine::Vec3 pos{0};
    int stateMove = 0;
    float center = 0;
    friend bool operator==(const SawEntry&, const SawEntry&) = default;
};

struct NailEntry {
    engine::Vec3 pos{0};
    friend bool operator==(const NailEntry&, const NailEntry&) = default;
};

// Placement and yaw: nail boards, shooting targets, balloons.
struct PlacedEntry {
    engine::Vec3 pos{0};
    float angle = 0;
    friend bool operator==(const PlacedEntry&, const PlacedEntry&) = default;
};

struct BulkheadEntry {
    engine::Vec3 pos{0};
    float angle = 0;
    float scale = 0;
    // Tested for presence only; the values never matter.
    bool hasIsLeft = false;
    bool hasIsRight = false;
    friend bool operator==(const BulkheadEntry&, const BulkheadEntry&) = default;
};

struct TurntableEntry {
    engine::Vec3 pos{0};
    int count = 0;
    bool isBullet = false;
    friend bool operator==(const TurntableEntry&, const TurntableEntry&) = default;
};

// Glass panes and crates.
struct CountedEntry {
    engine::Vec3 pos{0};
    float angle = 0;
    int hp = 0;
    friend bool operator==(const CountedEntry&, const CountedEntry&) = default;
};

struct BossEntry {
    engine::Vec3 pos{0};
    float angle = 0;
    int count = 0;
    friend bool operator==(const BossEntry&, const BossEntry&) = default;
};

struct TargetRef {
    bool hasType = false;
    int type = 0;
    int index = 0;
    friend bool operator==(const TargetRef&, const TargetRef&) = default;
};

struct GunBarrier1Entry {
    int index = 0;  // pistol template
    engine::Vec3 pos{0};
    float angle = 0;
    bool isLeft = false;
    int targetCount = 0;
    int gunCouple = -1;
    TargetRef target;
    friend bool operator==(const GunBarrier1Entry&, const GunBarrier1Entry&) = default;
};

struct MagazineGunEntry {
    int index = 0;  // magazine template
    engine::Vec3 pos{0};
    float angle = 0;
    friend bool operator==(const MagazineGunEntry&, const MagazineGunEntry&) = default;
};

struct GunBarrier2Entry {
    int index = 0;  // revolver template
    engine::Vec3 pos{0};
    float angle = 0;
    TargetRef target;
    std::vector<int> magazine;  // positions in "magazineGuns"
    friend bool operator==(const GunBarrier2Entry&, const GunBarrier2Entry&) = default;
};

struct WaterEntry {
    float posX = 0, posZ = 0;
    float scaleX = 0, scaleZ = 0;
    // The whole "water" value as the file had it (null when it had none): the exporter writes it
    // back unchanged.
    nlohmann::json raw;
    friend bool operator==(const WaterEntry& a, const WaterEntry& b) {
        return a.posX == b.posX && a.posZ == b.posZ && a.scaleX == b.scaleX && a.scaleZ == b.scaleZ;
    }
};

// A problem found in a level file: "array[index]: what".
struct LevelProblem {
    std::string array;  // "map", "gunBarrier1"...; empty for a problem of the whole file
    int index = -1;     // entry position; -1 for the whole array or file
    std::string what;
    friend bool operator==(const LevelProblem&, const LevelProblem&) = default;
};

// What the reader clamped or left out to keep a level inside its limits (level_limits.hpp). It says
// how the file was read, not what the level holds, so it never makes two levels differ.
struct ReadNotes {
    std::vector<LevelProblem> bounded;
    friend bool operator==(const ReadNotes&, const ReadNotes&) { return true; }
};

struct LevelData {
    std::vector<MapPiece> map;
    std::vector<ItemBulletEntry> itemBullet;
    std::vector<PortPowerEntry> portPower;
    std::vector<SawEntry> saw;
    std::vector<NailEntry> nail;
    std::vector<PlacedEntry> nailBoard;
    std::vector<BulkheadEntry> bulkhead;
    std::vector<TurntableEntry> turntable;
    std::vector<CountedEntry> glass;
    std::vector<CountedEntry> square;
    std::vector<PlacedEntry> targetShoot;
    std::vector<BossEntry> boss;
    std::vector<PlacedEntry> balloon;
    std::vector<GunBarrier1Entry> gunBarrier1;
    std::vector<MagazineGunEntry> magazineGuns;
    std::vector<GunBarrier2Entry> gunBarrier2;
    WaterEntry water;
    ReadNotes notes;
    friend bool operator==(const LevelData&, const LevelData&) = default;
};

}  // namespace trailshot
