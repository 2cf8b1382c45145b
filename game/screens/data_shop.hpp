#pragma once
// The shop catalogue: the eight guns and their skins, authored in "DataShop.json" among the
// assets so designers change names, prices, price kinds, stars and badges without code.
// A bad entry refuses the whole catalogue with the file, the entry and the reason: gun and skin
// numbers are positions in the lists, so skipping one would renumber what players own.

#include "game/finish/weapons.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Resources;
}

namespace trailshot {

// Price kinds of guns and skins.
inline constexpr int kPriceGold = 0;
inline constexpr int kPriceAds = 1;
inline constexpr int kPriceGoldOrAds = 2;

inline constexpr int kMaxStars = 5;
inline constexpr int kMaxShopPrice = 100'000'000;
inline constexpr int kSkinsPerGun = 2;

struct SkinData {
    int index = 0;       // the gun number the skin belongs to
    int indexOfGun = 0;  // which of that gun's skins (0 or 1): the rack's look indexOfGun + 1
    int typePrice = 0;
    int price = 0;
    bool isHot = false;
    std::string icon;
    std::string iconGray;
};

struct DataShop {
    std::vector<WeaponData> guns;
    std::vector<SkinData> skins;
};

inline constexpr std::string_view kDataShopResource = "DataShop";

// Parses catalogue text; on failure `error` reads "<source>: guns[3].price: <reason>".
std::optional<DataShop> ParseDataShop(std::string_view text, std::string_view source, std::string* error);
// Reads the "DataShop" resource.
std::optional<DataShop> LoadDataShop(const engine::Resources& resources, std::string* error);

}  // namespace trailshot
