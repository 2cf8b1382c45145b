/*
 * Compares raw level JSON with a table of the keys and value types that the reader looks up, and
 * reports what reading would otherwise hide. Walk does the main work and runs once per question:
 * with types set it reports values of the wrong type, without it unknown keys. It checks the
 * top-level keys first, then "water", then each array entry along with its nested objects. The two
 * remaining checks look at particular values, a map index above the finish code and a couple
 * written as -1. Nothing here changes the JSON or keeps state between calls.
 */
#include "game/level/level_shape_check.hpp"

#include "game/level/level_data.hpp"

#include <fmt/format.h>

#include <cmath>
#include <string_view>

namespace trailshot {

namespace {

using engine::Json;

// Whole also accepts a float without a fraction, such as 3.0. Any is for keys whose value does not
// matter.
enum class Type { Number, Whole, Bool, Object, Array, Any };

// The key is a view, so it must point at text that lives as long as the table; the tables here use
// string literals.
struct Member {
    std::string_view key;
    Type type;
};

// The members each array's entries may have ("pos" and vectors are checked on their own).
struct ArrayShape {
    std::string_view array;
    std::vector<Member> members;
};

// Built on first use and kept until the program ends, so references and Member pointers into it
// stay valid. It must follow ReadLevel: a key read there but absent here would be reported as
// unknown.
const std::vector<ArrayShape>& Shapes() {
    static const std::vector<ArrayShape> shapes = {
        {"map", {{"index", Type::Whole}, {"pos", Type::Object}, {"angle", Type::Number}, {"size", Type::Number}, {"isLeft", Type::Bool}}},
        {"itemBullet", {{"pos", Type::Object}, {"angle", Type::Object}}},
        {"portPower", {{"pos", Type::Object}, {"angle", Type::Number}, {"stateMove", Type::Whole}, {"center", Type::Number},
                       {"power", Type::Whole}, {"couple", Type::Whole}}},
        {"saw", {{"pos", Type::Object}, {"stateMove", Type::Whole}, {"center", Type::Number}}},
        {"nail", {{"pos", Type::Object}}},
        {"nailBoard", {{"pos", Type::Object}, {"angle", Type::Number}}},
        // The side keys count by presence: any value will do.
        {"bulkhead", {{"pos", Type::Object}, {"angle", Type::Number}, {"scale", Type::Number}, {"isLeft", Type::Any}, {"isRight", Type::Any}}},
        {"turntable", {{"pos", Type::Object}, {"count", Type::Whole}, {"isBullet", Type::Bool}}},
        {"glass", {{"pos", Type::Object}, {"angle", Type::Number}, {"hp", Type::Whole}}},
        {"square", {{"pos", Type::Object}, {"angle", Type::Number}, {"hp", Type::Whole}}},
        {"targetShoot", {{"pos", Type::Object}, {"angle", Type::Number}}},
        {"boss", {{"pos", Type::Object}, {"angle", Type::Number}, {"count", Type::Whole}}},
        {"balloon", {{"pos", Type::Object}, {"angle", Type::Number}}},
        {"gunBarrier1", {{"index", Type::Whole}, {"pos", Type::Object}, {"angle", Type::Number}, {"isLeft", Type::Bool},
                         {"targetCount", Type::Whole}, {"gunCouple", Type::Whole}, {"target", Type::Object}}},
        {"magazineGuns", {{"index", Type::Whole}, {"pos", Type::Object}, {"angle", Type::Number}}},
        {"gunBarrier2", {{"index", Type::Whole}, {"pos", Type::Object}, {"angle", Type::Number}, {"target", Type::Object},
                         {"magazine", Type::Array}}},
    };
    return shapes;
}

constexpr std::string_view kWater = "water";
constexpr Member kVectorMembers[] = {{"x", Type::Number}, {"y", Type::Number}, {"z", Type::Number}};
// "y" is left out because the reader takes only x and z from the water's position and scale.
constexpr Member kPlaneMembers[] = {{"x", Type::Number}, {"z", Type::Number}};
constexpr Member kTargetMembers[] = {{"type", Type::Whole}, {"index", Type::Whole}};
constexpr Member kWaterMembers[] = {{"pos", Type::Object}, {"scale", Type::Object}};

std::string_view TypeName(Type t) {
    switch (t) {
        case Type::Number: return "a number";
        case Type::Whole: return "a whole number";
        case Type::Bool: return "true or false";
        case Type::Object: return "an object";
        case Type::Array: return "a list";
        case Type::Any: return "anything";
    }
    return "";
}

std::string_view JsonTypeName(const Json& v) {
    if (v.is_string()) return "a string";
    if (v.is_boolean()) return "a boolean";
    if (v.is_object()) return "an object";
    if (v.is_array()) return "a list";
    if (v.is_number()) return "a number";
    return "null";
}

// Empty when `v` has the type (null always does).
std::optional<std::string> TypeProblem(std::string_view where, const Json& v, Type t) {
    // Null passes for every type because the reader treats it like a missing key.
    if (v.is_null() || t == Type::Any) return std::nullopt;
    bool ok = false;
    switch (t) {
        case Type::Number: ok = v.is_number(); break;
        // 2.0 truncates to itself and passes; 2.5 truncates to 2 and fails.
        case Type::Whole: ok = v.is_number_integer() || (v.is_number_float() && std::trunc(v.get<double>()) == v.get<double>()); break;
        case Type::Bool: ok = v.is_boolean(); break;
        case Type::Object: ok = v.is_object(); break;
        case Type::Array: ok = v.is_array(); break;
        case Type::Any: ok = true; break;
    }
    if (ok) return std::nullopt;
    std::string found(JsonTypeName(v));
    // Shows the value itself, as in "index" is 2.5, expected a whole number; "a number" would not
    // explain the complaint.
    if (t == Type::Whole && v.is_number()) found = fmt::format("{}", v.get<double>());
    return fmt::format("\"{}\" is {}, expected {}", where, found, TypeName(t));
}

template <class Members>
const Member* Find(const Members& members, std::string_view key) {
    for (const Member& m : members)
        if (m.key == key) return &m;
    return nullptr;
}

// Walks every entry of every array, calling visit(array, index, entry, shape).
template <class Visit>
void ForEachEntry(const Json& root, Visit visit) {
    if (!root.is_object()) return;
    for (const ArrayShape& shape : Shapes()) {
        auto it = root.find(std::string(shape.array));
        // An array key holding something else is skipped here; Walk reports it with the top-level
        // keys.
        if (it == root.end() || !it->is_array()) continue;
        // visit receives the shape, the position and the entry, in that order. Entries beyond the
        // reader's limit per array are visited too.
        for (std::size_t i = 0; i < it->size(); ++i) visit(shape, static_cast<int>(i), (*it)[i]);
    }
}

// The members of a nested object ("pos", "angle" of a pickup, "target") checked against `members`.
template <class Members>
void CheckNested(std::vector<LevelProblem>& out, std::string_view array, int index, std::string_view key,
                 const Json& value, const Members& members, bool types) {
    // A value that is not an object has no members to look up, and its own type is the caller's
    // concern.
    if (!value.is_object()) return;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const Member* m = Find(members, it.key());
        const std::string where = fmt::format("{}.{}", key, it.key());
        if (!m) {
            // The joined name shows where the key sits, for example "pos.w".
            if (!types) out.push_back({std::string(array), index, fmt::format("unknown key \"{}\"", where)});
            continue;
        }
        if (types)
            if (auto bad = TypeProblem(where, it.value(), m->type)) out.push_back({std::string(array), index, std::move(*bad)});
    }
}

// Both checks walk the same shapes: `types` picks wrong types, otherwise unknown keys.
std::vector<LevelProblem> Walk(const Json& root, bool types) {
    std::vector<LevelProblem> out;
    if (!root.is_object()) return out;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string& key = it.key();
        // "water" is not in Shapes, because it is one object rather than an array of entries.
        bool known = key == kWater;
        for (const ArrayShape& shape : Shapes()) known = known || shape.array == key;
        if (!known) {
            // An empty array name with index -1 marks a problem of the whole file.
            if (!types) out.push_back({"", -1, fmt::format("unknown key \"{}\"", key)});
            continue;
        }
        if (types) {
            if (auto bad = TypeProblem(key, it.value(), key == kWater ? Type::Object : Type::Array)) out.push_back({"", -1, std::move(*bad)});
        }
    }
    if (auto water = root.find(std::string(kWater)); water != root.end() && water->is_object()) {
        // Extra members of "water" are kept by the exporter, so only its placement is checked.
        for (const Member& m : kWaterMembers) {
            auto v = water->find(std::string(m.key));
            if (v == water->end()) continue;
            if (types)
                if (auto bad = TypeProblem(fmt::format("water.{}", m.key), *v, m.type)) out.push_back({"", -1, std::move(*bad)});
            // Members other than x and z are passed over without a report. A "pos" of {"x": "5"}
            // gives "water.pos.x" is a string, expected a number.
            if (types && v->is_object())
                for (auto p = v->begin(); p != v->end(); ++p)
                    if (const Member* pm = Find(kPlaneMembers, p.key()))
                        if (auto bad = TypeProblem(fmt::format("water.{}.{}", m.key, p.key()), p.value(), pm->type))
                            out.push_back({"", -1, std::move(*bad)});
        }
    }
    ForEachEntry(root, [&](const ArrayShape& shape, int i, const Json& entry) {
        const std::string array(shape.array);
        if (!entry.is_object()) {
            // Reported in the type pass only, so that running both passes does not list it twice.
            // A null entry is accepted, like a null value.
            if (types && !entry.is_null()) out.push_back({array, i, fmt::format("the entry is {}, expected an object", JsonTypeName(entry))});
            return;
        }
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            const Member* m = Find(shape.members, it.key());
            if (!m) {
                if (!types) out.push_back({array, i, fmt::format("unknown key \"{}\"", it.key())});
                continue;
            }
            if (types)
                if (auto bad = TypeProblem(it.key(), it.value(), m->type)) {
                    out.push_back({array, i, std::move(*bad)});
                    // The value is already reported as a whole, so its members are not examined.
                    continue;
                }
            const std::string& key = it.key();
            // "angle" is a plain number in most arrays and a vector in "itemBullet"; the type in
            // the table tells them apart.
            if (key == "pos" || (key == "angle" && m->type == Type::Object)) CheckNested(out, array, i, key, it.value(), kVectorMembers, types);
            if (key == "target") CheckNested(out, array, i, key, it.value(), kTargetMembers, types);
            // The list test is still needed, since a null "magazine" gets past the type check. For
            // [0, 1.5] the report names "magazine[1]".
            if (key == "magazine" && types && it.value().is_array())
                for (std::size_t k = 0; k < it.value().size(); ++k)
                    if (auto bad = TypeProblem(fmt::format("magazine[{}]", k), it.value()[k], Type::Whole))
                        out.push_back({array, i, std::move(*bad)});
        }
    });
    return out;
}

}  // namespace

std::vector<LevelProblem> CheckValueTypes(const Json& root) { return Walk(root, true); }

std::vector<LevelProblem> CheckUnknownKeys(const Json& root) { return Walk(root, false); }

// Works on the raw JSON and reports 12 but not 11, although MapPiece::IsFinish accepts both. Lower
// values, negative ones included, are not judged here.
std::vector<LevelProblem> CheckMapIndicesAboveFinish(const Json& root) {
    std::vector<LevelProblem> out;
    if (!root.is_object()) return out;
    auto map = root.find("map");
    if (map == root.end() || !map->is_array()) return out;
    for (std::size_t i = 0; i < map->size(); ++i) {
        const Json& entry = (*map)[i];
        if (!entry.is_object()) continue;
        auto index = entry.find("index");
        if (index == entry.end() || !index->is_number()) continue;
        // Converts as the reader does, so the value tested is the one the game would use: 11.9
        // becomes 11 and passes here, while CheckValueTypes reports the fraction.
        const int value = engine::JsonView(*index).AsInt();
        if (value > piece::kFinish)
            out.push_back({"map", static_cast<int>(i),
                           fmt::format("index {} names no track template and is read as the finish entry (write 11)", value)});
    }
    return out;
}

std::vector<LevelProblem> CheckExplicitNoCouple(const Json& root) {
    std::vector<LevelProblem> out;
    // Needs the raw JSON because ReadOptionalIndex gives -1 both for a missing key and for a
    // written -1.
    ForEachEntry(root, [&](const ArrayShape& shape, int i, const Json& entry) {
        if (!entry.is_object()) return;
        // Both keys are tried on the entries of every array, whichever of them its shape lists.
        for (const char* key : {"couple", "gunCouple"}) {
            auto it = entry.find(key);
            if (it != entry.end() && it->is_number() && engine::JsonView(*it).AsInt() == -1)
                out.push_back({std::string(shape.array), i,
                               fmt::format("\"{}\": -1 names no entry; leave the key out for no couple", key)});
        }
    });
    return out;
}

}  // namespace trailshot
