/*
 * Turns a LevelData into an ordered JSON tree, and that tree into text. WriteLevel takes the
 * level's lists in a fixed order and hands each to Put, which runs a per-entry function and stores
 * the array under its key, so the order of statements here sets the order of keys in the file.
 * Each float member goes through either Cut or Raw, and that choice decides whether it loses
 * digits. The level is only read, and no state is kept between calls.
 */
#include "game/level/level_writer.hpp"

#include "engine/util/float_text.hpp"
#include "engine/util/json_writer.hpp"

namespace trailshot {
namespace {

using Json = engine::OrderedJson;

// Widening a float to double is exact, so no rounding is added here: 0.1f is stored as about
// 0.10000000149.
Json JsonFloat(float v) { return Json(static_cast<double>(v)); }

constexpr int kExportDecimals = 3;

Json Cut(float v) { return JsonFloat(TruncateForExport(v)); }
Json Raw(float v) { return JsonFloat(v); }

Json Pos(const engine::Vec3& p) {
    Json j = Json::object();
    j["x"] = Cut(p.x);
    j["y"] = Cut(p.y);
    j["z"] = Cut(p.z);
    return j;
}

// A target without a type keeps its "type" key absent instead of gaining a default value; "index"
// is written in either case.
Json Target(const TargetRef& t) {
    Json j = Json::object();
    if (t.hasType) j["type"] = t.type;
    j["index"] = t.index;
    return j;
}

// A piece that counts as a finish is written with kFinish whatever index it carries, and the
// switch tests that same value so the members match the index written. Index 3 gets only "index"
// and "pos"; an index without its own case gets the angle alone.
Json Piece(const MapPiece& p) {
    Json j = Json::object();
    j["index"] = p.IsFinish() ? piece::kFinish : p.index;
    j["pos"] = Pos(p.pos);
    switch (p.IsFinish() ? piece::kFinish : p.index) {
        case piece::kStraight:
            j["angle"] = Cut(p.angle);
            j["size"] = Cut(p.size);
            break;
        case piece::kHalfLine:
        case piece::kTurn:
            j["isLeft"] = p.isLeft;
            break;
        case 3:
            break;
        default:
            j["angle"] = Cut(p.angle);
            break;
    }
    return j;
}

// Writes `key` with one JSON value per entry; `always` keeps an empty array.
template <class Entry, class WriteOne>
void Put(Json& root, const char* key, const std::vector<Entry>& entries, bool always, WriteOne writeOne) {
    // An empty list is dropped only when `always` is false: an empty "saw" becomes "saw": [],
    // while an empty "nail" leaves no key.
    if (entries.empty() && !always) return;
    Json array = Json::array();
    for (const Entry& e : entries) array.push_back(writeOne(e));
    root[key] = std::move(array);
}

Json PlacedCut(const PlacedEntry& e) {
    Json j = Json::object();
    j["pos"] = Pos(e.pos);
    j["angle"] = Cut(e.angle);
    return j;
}
Json PlacedRaw(const PlacedEntry& e) {
    Json j = Json::object();
    j["pos"] = Pos(e.pos);
    j["angle"] = Raw(e.angle);
    return j;
}
Json Counted(const CountedEntry& e) {
    Json j = Json::object();
    j["pos"] = Pos(e.pos);
    j["angle"] = Raw(e.angle);
    j["hp"] = e.hp;
    return j;
}

}  // namespace

float TruncateForExport(float value) { return engine::TruncateDecimals(value, kExportDecimals); }

Json WriteLevel(const LevelData& level) {
    Json root = Json::object();
    Put(root, "map", level.map, true, Piece);
    Put(root, "itemBullet", level.itemBullet, true, [](const ItemBulletEntry& e) {
        Json j = Json::object();
        j["pos"] = Pos(e.pos);
        // This angle has three components, so it takes the same x, y, z shape and the same cut as
        // a position.
        j["angle"] = Pos(e.angle);
        return j;
    });
    Put(root, "portPower", level.portPower, false, [](const PortPowerEntry& e) {
        Json j = Json::object();
        j["pos"] = Pos(e.pos);
        j["angle"] = Cut(e.angle);
        j["stateMove"] = e.stateMove;
        j["center"] = Raw(e.center);
        j["power"] = e.power;
        // A negative value means no couple and is expressed by leaving the key out, since the
        // linter reports an explicit -1. The test is >= 0 because position 0 is a real entry.
        if (e.couple >= 0) j["couple"] = e.couple;
        return j;
    });
    Put(root, "saw", level.saw, true, [](const SawEntry& e) {
        Json j = Json::object();
        j["pos"] = Pos(e.pos);
        j["stateMove"] = e.stateMove;
        j["center"] = Raw(e.center);
        return j;
    });
    Put(root, "nail", level.nail, false, [](const NailEntry& e) {
        Json j = Json::object();
        j["pos"] = Pos(e.pos);
        return j;
    });
    Put(root, "nailBoard", level.nailBoard, false, PlacedCut);
    Put(root, "bulkhead", level.bulkhead, false, [](const BulkheadEntry& e) {
        Json j = Json::object();
        j["pos"] = Pos(e.pos);
        j["angle"] = Raw(e.angle);
        j["scale"] = Raw(e.scale);
        return j;
    });
    Put(root, "turntable", level.turntable, false, [](const TurntableEntry& e) {
        Json j = Json::object();
        j["pos"] = Pos(e.pos);
        j["count"] = e.count;
        j["isBullet"] = e.isBullet;
        return j;
    });
    Put(root, "glass", level.glass, false, Counted);
    Put(root, "square", level.square, false, Counted);
    Put(root, "targetShoot", level.targetShoot, false, PlacedRaw);
    Put(root, "boss", level.boss, false, [](const BossEntry& e) {
        Json j = Json::object();
        j["pos"] = Pos(e.pos);
        j["angle"] = Raw(e.angle);
        j["count"] = e.count;
        return j;
    });
    Put(root, "balloon", level.balloon, false, PlacedRaw);
    Put(root, "gunBarrier1", level.gunBarrier1, false, [](const GunBarrier1Entry& e) {
        Json j = Json::object();
        j["index"] = e.index;
        j["pos"] = Pos(e.pos);
        j["angle"] = Raw(e.angle);
        j["isLeft"] = e.isLeft;
        j["targetCount"] = e.targetCount;
        if (e.gunCouple >= 0) j["gunCouple"] = e.gunCouple;
        j["target"] = Target(e.target);
        return j;
    });
    Put(root, "magazineGuns", level.magazineGuns, false, [](const MagazineGunEntry& e) {
        Json j = Json::object();
        j["index"] = e.index;
        j["pos"] = Pos(e.pos);
        j["angle"] = Raw(e.angle);
        return j;
    });
    Put(root, "gunBarrier2", level.gunBarrier2, false, [](const GunBarrier2Entry& e) {
        Json j = Json::object();
        j["index"] = e.index;
        j["pos"] = Pos(e.pos);
        j["angle"] = Raw(e.angle);
        j["target"] = Target(e.target);
        j["magazine"] = e.magazine;
        return j;
    });
    // A non-empty raw object wins over posX, posZ, scaleX and scaleZ, so members this code doesn't
    // know survive a rewrite. Code that changes those four fields must therefore also update or
    // clear raw for the change to reach the file.
    if (level.water.raw.is_object() && !level.water.raw.empty()) {
        root["water"] = Json(level.water.raw);
    } else {
        // A level made in code: the placement the builder reads.
        root["water"] = {{"pos", {{"x", Raw(level.water.posX)}, {"z", Raw(level.water.posZ)}}},
                         {"scale", {{"x", Raw(level.water.scaleX)}, {"z", Raw(level.water.scaleZ)}}}};
    }
    return root;
}

std::string LevelToText(const LevelData& level, int indent) { return engine::DumpJson(WriteLevel(level), indent); }

}  // namespace trailshot
