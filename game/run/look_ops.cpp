/*
 * Reads and writes colour and visibility on whichever drawing component an object carries. Reads
 * ask the MeshRenderer first and fall back to the Look, while writes go to both, so the two stay
 * in step on an object that has both.
 */
#include "game/run/look_ops.hpp"

#include "engine/core/object.hpp"
#include "engine/view/view_components.hpp"
#include "game/run/look.hpp"

namespace trailshot {

engine::Color RendererColor(const engine::Object& o) {
    if (const auto* r = o.GetComponent<engine::MeshRenderer>()) return engine::Color::FromVec4(r->material.color);
    if (const auto* look = o.GetComponent<Look>()) return look->color;
    return {1, 1, 1, 1};
}

void SetRendererColor(engine::Object& o, const engine::Color& c) {
    if (auto* r = o.GetComponent<engine::MeshRenderer>()) r->material.color = c.ToVec4();
    if (auto* look = o.GetComponent<Look>()) look->color = c;
}

void SetRendererVisible(engine::Object& o, bool visible) {
    auto* r = o.GetComponent<engine::MeshRenderer>();
    auto* look = o.GetComponent<Look>();
    if (r) r->SetEnabled(visible);
    if (look) look->SetEnabled(visible);
    // With neither component there is nothing to switch off, so the whole object is toggled, and
    // RendererVisible then answers from the active state alone.
    if (!r && !look) o.SetActive(visible);
}

bool RendererVisible(const engine::Object& o) {
    if (!o.ActiveInHierarchy()) return false;
    if (const auto* r = o.GetComponent<engine::MeshRenderer>()) return r->IsEnabled();
    if (const auto* look = o.GetComponent<Look>()) return look->IsEnabled();
    return true;
}

}  // namespace trailshot
