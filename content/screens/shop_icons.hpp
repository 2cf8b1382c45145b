#pragma once
// The shop's pictures of its guns and skins, drawn from the finish guns' own models as the rack
// shows them (a gun's skin k is the rack's look k + 1), once when the game loads. Each catalogue
// entry names two sprites: its icon (the model in colour) and its grey icon (the same picture in
// greys, shown until the item is owned). Registered in the mesh library as textures of those
// names, so a screen image finds them with `engine::FindSprite`.

#include "engine/render/icon_render.hpp"
#include "engine/view/mesh_library.hpp"
#include "game/screens/data_shop.hpp"

#include <functional>
#include <string>
#include <vector>

namespace trailshot::content {

// One picture to draw: the catalogue's sprite names and the model they show.
struct ShopIcon {
    std::string sprite;  // the colour picture
    std::string grey;    // the grey one
    std::string mesh;    // the finish gun model (a skin's look)
};

// Every gun and skin of the catalogue, in catalogue order (guns first).
std::vector<ShopIcon> ShopIcons(const DataShop& catalogue);

// How every shop picture is taken: side on, barrel to the right and a little up, as on the rack.
engine::IconView ShopIconView();

// Draws a library mesh into a picture (the window's or a tool's renderer).
using IconDrawer = std::function<bool(engine::MeshId mesh, const engine::IconView& view, engine::Bitmap& out)>;

// Draws every picture the catalogue names and registers both variants in `library`. Returns how
// many entries got their pictures; an entry whose model is missing or draws nothing is logged.
int BakeShopIcons(const DataShop& catalogue, engine::MeshLibrary& library, const IconDrawer& draw);

}  // namespace trailshot::content
