#pragma once
// The shop screen (gun and skin tabs over one scroll view, built from the "DataShop" catalogue)
// and the skin-unlocked popup, on the gameplay scene's canvas.

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

namespace trailshot::content {

// Hidden at start; `home` is shown again when the shop closes.
engine::Object* BuildShop(engine::World& world, engine::Object* canvas, engine::Object* home);
// After the shop, so it is drawn over it; `shop` opens it after a skin purchase.
engine::Object* BuildUnlockSkin(engine::World& world, engine::Object* canvas, engine::Object* shop);

}  // namespace trailshot::content
