/*
 * Decodes a level's JSON into LevelData, pulling out-of-range values back to the level limits
 * instead of rejecting the file. ParseLevel guards the size, parses and requires an object, then
 * hands over to ReadLevel, which sends each array through ReadArray with a small function that
 * builds one entry. One Bounds object is shared by the whole read: ReadArray tells it which entry
 * is current, and the clamping calls made while building that entry add their notes under that
 * name and position. The notes end up in the returned level's notes.bounded.
 */
#include "game/level/level_reader.hpp"

#include "game/level/level_limits.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace trailshot {
namespace {

using engine::JsonView;

// Clamps values past the level limits and notes each one against the entry being read.
class Bounds {
public:
    explicit Bounds(std::vector<LevelProblem>& notes) : notes_(notes) {}

    // The entry the next notes are about; index -1 for the whole array or object.
    void Entry(std::string_view array, int index) {
        // Has to run before the values of an entry are read; otherwise their notes would carry the
        // previous entry's array and position.
        array_ = array;
        index_ = index;
    }
    void Note(std::string what) { notes_.push_back({std::string(array_), index_, std::move(what)}); }

    float Magnitude(float value, float limit, std::string_view key) {
        // The limits themselves are allowed. With a limit of 100000, 250000 reads as 100000 and
        // -250000 as -100000. A NaN would fail both comparisons and come back as the positive
        // limit.
        if (value >= -limit && value <= limit) return value;
        const float bounded = value < 0 ? -limit : limit;
        Note(fmt::format("\"{}\" {} is outside -{} to {}; read as {}", key, value, limit, limit, bounded));
        return bounded;
    }
    int AtMost(int value, int limit, std::string_view key) {
        // Only the upper side is bounded: a negative value passes through unchanged and without a
        // note.
        if (value <= limit) return value;
        Note(fmt::format("\"{}\" {} is above the limit {}; read as {}", key, value, limit, limit));
        return limit;
    }
    engine::Vec3 Pos(engine::Vec3 v) {
        // Braced initialisation runs left to right, so the notes come out in x, y, z order.
        return {Magnitude(v.x, limits::kCoordinate, "pos.x"), Magnitude(v.y, limits::kCoordinate, "pos.y"),
                Magnitude(v.z, limits::kCoordinate, "pos.z")};
    }
    float Angle(float v) { return Magnitude(v, limits::kAngle, "angle"); }

private:
    std::vector<LevelProblem>& notes_;
    // A view, not a copy: the name given to Entry must outlive its use here. The callers pass
    // string literals; Note makes its own copy for the stored problem.
    std::string_view array_;
    int index_ = -1;
};

engine::Vec3 ReadVec3(JsonView v) { return {v.Float("x"), v.Float("y"), v.Float("z")}; }
engine::Vec3 ReadPos(JsonView entry, Bounds& b) { return b.Pos(ReadVec3(entry.Object("pos"))); }

TargetRef ReadTarget(JsonView entry) {
    JsonView t = entry.Object("target");
    TargetRef ref;
    // Kept apart from the type because a missing "type" also reads as 0, which is the code for
    // glass.
    ref.hasType = t.Has("type");
    ref.type = t.Int("type");
    ref.index = t.Int("index");
    return ref;
}

// An optional reference: -1 when the key is absent.
int ReadOptionalIndex(JsonView entry, std::string_view key) { return entry.Has(key) ? entry.Int(key) : -1; }

template <class Entry, class ReadOne>
void ReadArray(JsonView root, std::string_view key, std::vector<Entry>& out, Bounds& bounds, ReadOne readOne) {
    engine::JsonArray array = root.Array(key);
    // With 1200 entries, the first 1000 are kept and one note is made for the array as a whole, at
    // index -1.
    const std::size_t kept = std::min(array.Size(), limits::kEntriesPerArray);
    if (kept < array.Size()) {
        bounds.Entry(key, -1);
        bounds.Note(fmt::format("{} entries; only the first {} are read", array.Size(), limits::kEntriesPerArray));
    }
    out.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) {
        bounds.Entry(key, static_cast<int>(i));
        // Each kept entry adds exactly one element, even when it is malformed. Dropping one here
        // would shift the later positions and break the cross-references, which are positions in
        // these arrays.
        out.push_back(readOne(array.At(i), bounds));
    }
}

PlacedEntry ReadPlaced(JsonView e, Bounds& b) { return {ReadPos(e, b), b.Angle(e.Float("angle"))}; }
CountedEntry ReadCounted(JsonView e, Bounds& b) {
    return {ReadPos(e, b), b.Angle(e.Float("angle")), b.AtMost(e.Int("hp"), limits::kHitPoints, "hp")};
}

}  // namespace

LevelData ReadLevel(JsonView root) {
    LevelData level;
    Bounds bounds(level.notes.bounded);
    ReadArray(root, "map", level.map, bounds, [](JsonView e, Bounds& b) {
        MapPiece p;
        // Template and target indices are stored as read, without a clamp: moving one into range
        // would silently pick another template, and CheckLevel could no longer report it.
        p.index = e.Int("index");
        p.pos = ReadPos(e, b);
        p.angle = b.Angle(e.Float("angle"));
        p.size = b.Magnitude(e.Float("size"), limits::kPieceSize, "size");
        p.isLeft = e.Bool("isLeft");
        return p;
    });
    ReadArray(root, "itemBullet", level.itemBullet, bounds, [](JsonView e, Bounds& b) {
        // The three Euler angles share the key "angle" in their notes, so a note does not tell
        // which axis was out of range.
        const engine::Vec3 a = ReadVec3(e.Object("angle"));
        return ItemBulletEntry{ReadPos(e, b), {b.Angle(a.x), b.Angle(a.y), b.Angle(a.z)}};
    });
    ReadArray(root, "portPower", level.portPower, bounds, [](JsonView e, Bounds& b) {
        // The clamp works on floats, but the limit of 1000000 is below 2^24, where floats still
        // hold every whole number, so a power within the limit converts there and back exactly.
        return PortPowerEntry{ReadPos(e, b),
                              b.Angle(e.Float("angle")),
                              e.Int("stateMove"),
                              b.Magnitude(e.Float("center"), limits::kCoordinate, "center"),
                              static_cast<int>(b.Magnitude(static_cast<float>(e.Int("power")), limits::kPower, "power")),
                              ReadOptionalIndex(e, "couple")};
    });
    ReadArray(root, "saw", level.saw, bounds, [](JsonView e, Bounds& b) {
        return SawEntry{ReadPos(e, b), e.Int("stateMove"), b.Magnitude(e.Float("center"), limits::kCoordinate, "center")};
    });
    ReadArray(root, "nail", level.nail, bounds, [](JsonView e, Bounds& b) { return NailEntry{ReadPos(e, b)}; });
    ReadArray(root, "nailBoard", level.nailBoard, bounds, ReadPlaced);
    ReadArray(root, "bulkhead", level.bulkhead, bounds, [](JsonView e, Bounds& b) {
        // Presence decides the two sides, so "isLeft": false still sets hasIsLeft.
        return BulkheadEntry{ReadPos(e, b), b.Angle(e.Float("angle")),
                             b.Magnitude(e.Float("scale"), limits::kBulkheadScale, "scale"), e.Has("isLeft"),
                             e.Has("isRight")};
    });
    ReadArray(root, "turntable", level.turntable, bounds, [](JsonView e, Bounds& b) {
        return TurntableEntry{ReadPos(e, b), b.AtMost(e.Int("count"), limits::kTurntableCount, "count"),
                              e.Bool("isBullet")};
    });
    ReadArray(root, "glass", level.glass, bounds, ReadCounted);
    ReadArray(root, "square", level.square, bounds, ReadCounted);
    ReadArray(root, "targetShoot", level.targetShoot, bounds, ReadPlaced);
    ReadArray(root, "boss", level.boss, bounds, [](JsonView e, Bounds& b) {
        return BossEntry{ReadPos(e, b), b.Angle(e.Float("angle")), b.AtMost(e.Int("count"), limits::kHitPoints, "count")};
    });
    ReadArray(root, "balloon", level.balloon, bounds, ReadPlaced);
    ReadArray(root, "gunBarrier1", level.gunBarrier1, bounds, [](JsonView e, Bounds& b) {
        GunBarrier1Entry g;
        g.index = e.Int("index");
        g.pos = ReadPos(e, b);
        g.angle = b.Angle(e.Float("angle"));
        g.isLeft = e.Bool("isLeft");
        g.targetCount = b.AtMost(e.Int("targetCount"), limits::kTargetCount, "targetCount");
        g.gunCouple = ReadOptionalIndex(e, "gunCouple");
        g.target = ReadTarget(e);
        return g;
    });
    ReadArray(root, "magazineGuns", level.magazineGuns, bounds, [](JsonView e, Bounds& b) {
        return MagazineGunEntry{e.Int("index"), ReadPos(e, b), b.Angle(e.Float("angle"))};
    });
    ReadArray(root, "gunBarrier2", level.gunBarrier2, bounds, [](JsonView e, Bounds& b) {
        GunBarrier2Entry g;
        g.index = e.Int("index");
        g.pos = ReadPos(e, b);
        g.angle = b.Angle(e.Float("angle"));
        g.target = ReadTarget(e);
        engine::JsonArray magazines = e.Array("magazine");
        if (magazines.Size() > limits::kMagazinesPerRevolver) {
            b.Note(fmt::format("{} magazines; only the first {} are read", magazines.Size(),
                               limits::kMagazinesPerRevolver));
        }
        // A list of 20 keeps its first 16 positions. The note above falls under this revolver's
        // own entry, since ReadArray has already made it current.
        const std::size_t kept = std::min(magazines.Size(), limits::kMagazinesPerRevolver);
        for (std::size_t k = 0; k < kept; ++k) g.magazine.push_back(magazines.At(k).AsInt());
        return g;
    });
    Bounds& b = bounds;
    // "water" is a single object, not an array, so it bypasses ReadArray and has to name itself
    // for its notes.
    b.Entry("water", -1);
    JsonView water = root.Object("water");
    JsonView waterPos = water.Object("pos");
    JsonView waterScale = water.Object("scale");
    level.water.posX = b.Magnitude(waterPos.Float("x"), limits::kCoordinate, "pos.x");
    level.water.posZ = b.Magnitude(waterPos.Float("z"), limits::kCoordinate, "pos.z");
    level.water.scaleX = b.Magnitude(waterScale.Float("x"), limits::kCoordinate, "scale.x");
    level.water.scaleZ = b.Magnitude(waterScale.Float("z"), limits::kCoordinate, "scale.z");
    // A deep copy, so the level does not depend on the parsed document, which ParseLevel destroys
    // on return. It holds the values as written, even where the four fields above were clamped.
    if (const engine::Json* raw = root.Get("water").Raw()) level.water.raw = *raw;
    return level;
}

std::optional<LevelData> ParseLevel(std::string_view text, std::string_view sourceName, std::string* error) {
    // Checked before parsing, so that an oversized text costs no parse time or memory.
    if (text.size() > limits::kLevelFileBytes) {
        if (error) {
            *error = fmt::format("{}: {} bytes is larger than a level file may be ({} bytes)", sourceName, text.size(),
                                 limits::kLevelFileBytes);
        }
        return std::nullopt;
    }
    std::optional<engine::Json> json = engine::ParseJson(text, error, sourceName);
    if (!json) return std::nullopt;
    // A list or a bare number is valid JSON, but ReadLevel would quietly turn it into an empty
    // level.
    if (!json->is_object()) {
        if (error) *error = std::string(sourceName) + ": the level is not a JSON object";
        return std::nullopt;
    }
    return ReadLevel(JsonView(*json));
}

}  // namespace trailshot
