#pragma once
// Turns the live screen UI into the renderer's list of UI items, in draw order: canvases by sort
// order, each depth first in hierarchy order (an object's image, then its text, then its
// children). Fade-group alpha is multiplied into every colour below it and button tints are
// applied to their image; scroll views clip their content between ClipBegin and ClipEnd.
// Positions are canvas reference pixels. Texts are views into the Text components' strings, so
// the list is valid until those change. Appends to `out`; allocates nothing once `out` is warm.
//
//   viewSystem.AddProducer([](World& w, FrameDesc& f) { CollectUiDrawList(w, f.ui); });

#include "engine/render/frame_desc.hpp"

#include <vector>

namespace engine {

class World;

void CollectUiDrawList(World& world, std::vector<UiItem>& out);

}  // namespace engine
