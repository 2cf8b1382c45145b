#pragma once
// Reading and changing what an authored renderer object shows, whether it carries the game's Look
// or an engine MeshRenderer.

#include "engine/core/math.hpp"

namespace engine {
class Object;
}

namespace trailshot {

engine::Color RendererColor(const engine::Object& o);
void SetRendererColor(engine::Object& o, const engine::Color& c);
// Hides or shows the drawing only; the object stays active (its children and timers go on).
void SetRendererVisible(engine::Object& o, bool visible);
bool RendererVisible(const engine::Object& o);

}  // namespace trailshot
