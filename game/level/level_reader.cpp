#include "game/level/level_reader.hpp"

namespace trailshot {
namespace {

using engine::JsonView;

engine::Vec3 ReadVec3(JsonView v) { return {v.Float("x"), v.Float("y"), v.Float("z")}; }
engine::Vec3 ReadPos(JsonView entry) { return ReadVec3(entry.Object("pos")); }

TargetRef ReadTarget(JsonView entry) {
    JsonView t = entry.Object("target");
    TargetRef ref;
    ref.hasType = t.Has("type");
    ref.type = t.Int("type");
    ref.index = t.Int("index");
    return ref;
}

// An optional reference: -1 when the key is absent.
int ReadOptionalIndex(JsonView entry, std::string_view key) { return entry.Has(key) ? entry.Int(key) : -1; }

template <class Entry, class ReadOne>
void ReadArray(JsonView root, std::string_view key, std::vector<Entry>& out, ReadOne readOne) {
    engine::JsonArray array = root.Array(key);
    out.reserve(array.Size());
    for (JsonView entry : array) out.push_back(readOne(entry));
}

PlacedEntry ReadPlaced(JsonView e) { return {ReadPos(e), e.Float("angle")}; }
CountedEntry ReadCounted(JsonView e) { return {ReadPos(e), e.Float("angle"), e.Int("hp")}; }

}  // namespace

LevelData ReadLevel(JsonView root) {
    LevelData level;
    ReadArray(root, "map", level.map, [](JsonView e) {
        MapPiece p;
        p.index = e.Int("index");
        p.pos = ReadPos(e);
        p.angle = e.Float("angle");
        p.size = e.Float("size");
        p.isLeft = e.Bool("isLeft");
        return p;
    });
    ReadArray(root, "itemBullet", level.itemBullet,
              [](JsonView e) { return ItemBulletEntry{ReadPos(e), ReadVec3(e.Object("angle"))}; });
    ReadArray(root, "portPower", level.portPower, [](JsonView e) {
        return PortPowerEntry{ReadPos(e), e.Float("angle"), e.Int("stateMove"), e.Float("center"), e.Int("power"),
                              ReadOptionalIndex(e, "couple")};
    });
    ReadArray(root, "saw", level.saw,
              [](JsonView e) { return SawEntry{ReadPos(e), e.Int("stateMove"), e.Float("center")}; });
    ReadArray(root, "nail", level.nail, [](JsonView e) { return NailEntry{ReadPos(e)}; });
    ReadArray(root, "nailBoard", level.nailBoard, ReadPlaced);
    ReadArray(root, "bulkhead", level.bulkhead, [](JsonView e) {
        return BulkheadEntry{ReadPos(e), e.Float("angle"), e.Float("scale"), e.Has("isLeft"), e.Has("isRight")};
    });
    ReadArray(root, "turntable", level.turntable,
              [](JsonView e) { return TurntableEntry{ReadPos(e), e.Int("count"), e.Bool("isBullet")}; });
    ReadArray(root, "glass", level.glass, ReadCounted);
    ReadArray(root, "square", level.square, ReadCounted);
    ReadArray(root, "targetShoot", level.targetShoot, ReadPlaced);
    ReadArray(root, "boss", level.boss,
              [](JsonView e) { return BossEntry{ReadPos(e), e.Float("angle"), e.Int("count")}; });
    ReadArray(root, "balloon", level.balloon, ReadPlaced);
    ReadArray(root, "gunBarrier1", level.gunBarrier1, [](JsonView e) {
        GunBarrier1Entry g;
        g.index = e.Int("index");
        g.pos = ReadPos(e);
        g.angle = e.Float("angle");
        g.isLeft = e.Bool("isLeft");
        g.targetCount = e.Int("targetCount");
        g.gunCouple = ReadOptionalIndex(e, "gunCouple");
        g.target = ReadTarget(e);
        return g;
    });
    ReadArray(root, "magazineGuns", level.magazineGuns,
              [](JsonView e) { return MagazineGunEntry{e.Int("index"), ReadPos(e), e.Float("angle")}; });
    ReadArray(root, "gunBarrier2", level.gunBarrier2, [](JsonView e) {
        GunBarrier2Entry g;
        g.index = e.Int("index");
        g.pos = ReadPos(e);
        g.angle = e.Float("angle");
        g.target = ReadTarget(e);
        for (JsonView m : e.Array("magazine")) g.magazine.push_back(m.AsInt());
        return g;
    });
    JsonView water = root.Object("water");
    JsonView waterPos = water.Object("pos");
    JsonView waterScale = water.Object("scale");
    level.water.posX = waterPos.Float("x");
    level.water.posZ = waterPos.Float("z");
    level.water.scaleX = waterScale.Float("x");
    level.water.scaleZ = waterScale.Float("z");
    if (const engine::Json* raw = root.Get("water").Raw()) level.water.raw = *raw;
    return level;
}

std::optional<LevelData> ParseLevel(std::string_view text, std::string_view sourceName, std::string* error) {
    std::optional<engine::Json> json = engine::ParseJson(text, error, sourceName);
    if (!json) return std::nullopt;
    if (!json->is_object()) {
        if (error) *error = std::string(sourceName) + ": the level is not a JSON object";
        return std::nullopt;
    }
    return ReadLevel(JsonView(*json));
}

}  // namespace trailshot
