/*
 * Turns catalogue text into a DataShop or refuses it whole. LoadDataShop finds the resource and
 * passes its text and path to ParseDataShop, which checks the outer shape and then lets ReadGuns
 * and ReadSkins walk the two lists with a fresh EntryReader per entry. A faulty field yields a
 * default value and leaves a fault in the reader, so an entry is read straight through and judged
 * once at its end. The fault travels up as text, and Refuse puts the source name in front of it.
 */
#include "game/screens/data_shop.hpp"

#include "engine/util/resources.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <set>
#include <utility>

namespace trailshot {

namespace {

using Json = nlohmann::json;

// Reads the fields of one entry, remembering the first fault.
class EntryReader {
public:
    // Keeps a reference to `entry`, so the parsed JSON must outlive the reader. `where`, such as
    // guns[3], becomes the start of each fault text.
    EntryReader(const Json& entry, std::string where) : entry_(entry), where_(std::move(where)) {}

    // Both bounds are allowed values. A fault returns 0, which can also be a valid value, so
    // callers must look at Error() before they use the result.
    int Int(const char* key, int low, int high) {
        const Json* v = Field(key);
        if (!v) return 0;
        // A number written with a fraction, such as 5.0, is refused here too, because JSON stores
        // it as a floating-point value.
        if (!v->is_number_integer()) return Fail(key, "expected a whole number"), 0;
        // Read wide and compared before narrowing: 3000000000 is refused by the range check
        // instead of being squeezed into an int first.
        const auto n = v->get<long long>();
        if (n < low || n > high) return Fail(key, fmt::format("{} is outside {} to {}", n, low, high)), 0;
        return static_cast<int>(n);
    }
    bool Bool(const char* key) {
        const Json* v = Field(key);
        if (!v) return false;
        if (!v->is_boolean()) return Fail(key, "expected true or false"), false;
        return v->get<bool>();
    }
    std::string String(const char* key, bool mayBeEmpty) {
        const Json* v = Field(key);
        if (!v) return {};
        if (!v->is_string()) return Fail(key, "expected a text"), std::string{};
        std::string s = v->get<std::string>();
        if (!mayBeEmpty && s.empty()) Fail(key, "must not be empty");
        return s;
    }
    void Fail(const char* key, const std::string& reason) {
        // Later faults are dropped, so the message names the first bad field in reading order, for
        // example guns[3].price.
        if (error_.empty()) error_ = fmt::format("{}.{}: {}", where_, key, reason);
    }
    const std::string& Error() const { return error_; }

private:
    // An explicit null counts as missing. The pointer leads into the parsed document and is null
    // after a fault has been noted.
    const Json* Field(const char* key) {
        auto it = entry_.find(key);
        if (it == entry_.end() || it->is_null()) {
            Fail(key, "missing");
            return nullptr;
        }
        return &*it;
    }
    const Json& entry_;
    std::string where_;
    std::string error_;
};

// `error` may be null, and then the reason is dropped. Callers pair this with std::nullopt through
// the comma operator to fail in one statement.
bool Refuse(std::string* error, std::string_view source, const std::string& reason) {
    if (error) *error = fmt::format("{}: {}", source, reason);
    return false;
}

// On failure `guns` keeps the entries read before the bad one, so the caller must discard it.
bool ReadGuns(const Json& list, std::vector<WeaponData>& guns, std::string& fault) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = fmt::format("guns[{}]", i);
        if (!list[i].is_object()) return fault = where + ": expected an object", false;
        EntryReader r(list[i], where);
        WeaponData gun;
        gun.name = r.String("name", false);
        gun.typePrice = r.Int("typePrice", kPriceGold, kPriceGoldOrAds);
        gun.price = r.Int("price", 0, kMaxShopPrice);
        gun.star = r.Int("star", 0, kMaxStars);
        gun.isHot = r.Bool("isHot");
        gun.icon = r.String("icon", false);
        gun.iconGray = r.String("iconGray", false);
        if (!r.Error().empty()) return fault = r.Error(), false;
        guns.push_back(std::move(gun));
    }
    return true;
}

bool ReadSkins(const Json& list, int gunCount, std::vector<SkinData>& skins, std::string& fault) {
    // Pairs of gun number and skin slot taken so far, to refuse two skins for the same slot.
    std::set<std::pair<int, int>> seen;
    for (std::size_t k = 0; k < list.size(); ++k) {
        const std::string where = fmt::format("skins[{}]", k);
        if (!list[k].is_object()) return fault = where + ": expected an object", false;
        EntryReader r(list[k], where);
        SkinData skin;
        skin.index = r.Int("index", 0, gunCount - 1);
        skin.indexOfGun = r.Int("indexOfGun", 0, kSkinsPerGun - 1);
        skin.typePrice = r.Int("typePrice", kPriceGold, kPriceGoldOrAds);
        skin.price = r.Int("price", 0, kMaxShopPrice);
        skin.isHot = r.Bool("isHot");
        skin.icon = r.String("icon", false);
        skin.iconGray = r.String("iconGray", false);
        // The pair is recorded only for an entry without faults: a faulty index reads as 0 and
        // would otherwise claim a slot of gun 0. With (2, 1) already in the set, a second (2, 1)
        // fails to insert and is reported.
        if (r.Error().empty() && !seen.insert({skin.index, skin.indexOfGun}).second)
            r.Fail("indexOfGun", fmt::format("gun {} already has a skin {}", skin.index, skin.indexOfGun));
        if (!r.Error().empty()) return fault = r.Error(), false;
        skins.push_back(std::move(skin));
    }
    return true;
}

}  // namespace

std::optional<DataShop> ParseDataShop(std::string_view text, std::string_view source, std::string* error) {
    // With exceptions off, malformed text gives a discarded value, which has to be tested before
    // anything else is asked of `root`.
    const Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return Refuse(error, source, "not valid JSON"), std::nullopt;
    if (!root.is_object()) return Refuse(error, source, "expected an object with \"guns\" and \"skins\""), std::nullopt;
    auto guns = root.find("guns");
    auto skins = root.find("skins");
    if (guns == root.end() || !guns->is_array()) return Refuse(error, source, "guns: expected a list"), std::nullopt;
    if (skins == root.end() || !skins->is_array()) return Refuse(error, source, "skins: expected a list"), std::nullopt;
    // The gun count must match exactly, since a gun's position is its number. The skin list has no
    // such check and may even be empty.
    if (guns->size() != static_cast<std::size_t>(kWeaponCount))
        return Refuse(error, source, fmt::format("guns: {} entries, the game has {} guns", guns->size(), kWeaponCount)),
               std::nullopt;
    DataShop shop;
    std::string fault;
    // Skins are read only once the guns have passed, so `fault` holds the reason of whichever list
    // failed first.
    if (!ReadGuns(*guns, shop.guns, fault) || !ReadSkins(*skins, kWeaponCount, shop.skins, fault))
        return Refuse(error, source, fault), std::nullopt;
    return shop;
}

std::optional<DataShop> LoadDataShop(const engine::Resources& resources, std::string* error) {
    std::string findError;
    auto path = resources.Find(kDataShopResource, engine::Resources::kJsonExtension, &findError);
    if (!path) return Refuse(error, "DataShop.json", findError.empty() ? "not found" : findError), std::nullopt;
    // LoadText receives the caller's `error` directly, so no source name is added to its message
    // here.
    auto text = resources.LoadText(kDataShopResource, error);
    if (!text) return std::nullopt;
    return ParseDataShop(*text, path->string(), error);
}

}  // namespace trailshot
