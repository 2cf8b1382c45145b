/*
 * Loads the shop catalogue and has a picture drawn for its entries through the scene view.
 */
#include "app/game_icons.hpp"

#include "content/screens/shop_icons.hpp"
#include "engine/util/log.hpp"
#include "game/screens/data_shop.hpp"

namespace trailshot {

int DrawGameIcons(SceneView& view, GameHost& host) {
    std::string error;
    const std::optional<DataShop> catalogue = LoadDataShop(host.Resources(), &error);
    // A catalogue that fails to load is only logged; the caller sees 0 and the game can go on.
    if (!catalogue) {
        engine::Log::Error("{}; the shop has no pictures", error);
        return 0;
    }
    engine::World& world = host.World();
    return content::BakeShopIcons(*catalogue, host.Meshes(),
                                  [&](engine::MeshId mesh, const engine::IconView& icon, engine::Bitmap& out) {
                                      // The callback holds references to this call's locals, so it
                                      // must not be kept after the call returns.
                                      return view.DrawIcon(world, mesh, icon, out);
                                  });
}

}  // namespace trailshot
