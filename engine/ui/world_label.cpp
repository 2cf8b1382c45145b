/*
 * Keeps enabled labels listed in the UISystem and turns that list into text descriptions for the
 * renderer.
 */
#include "engine/ui/world_label.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

// Without a UISystem at this moment the label is not listed, and nothing here retries later.
void WorldLabel::OnEnable() {
    if (auto* ui = GetWorld().GetSystem<UISystem>()) ui->Add(this);
}

void WorldLabel::OnDisable() {
    if (auto* ui = GetWorld().GetSystem<UISystem>()) ui->Remove(this);
}

void CollectWorldTexts(World& world, std::vector<WorldText>& out) {
    const UISystem* ui = world.GetSystem<UISystem>();
    if (ui == nullptr) return;
    for (const WorldLabel* label : ui->Labels()) {
        if (label->text.empty()) continue;
        const Object& o = label->GetObject();
        // The object's scale sizes the text (a sign shrinking away, a smaller sign).
        const float scale = o.LossyScale().y;
        // A label scaled to nothing, or mirrored vertically, is left out.
        if (scale <= 0) continue;
        WorldText& t = out.emplace_back();
        t.position = o.Position();
        t.rotation = o.Rotation();
        t.text = label->text;
        // Only the height follows the object's scale: height 2 at scale 0.5 gives 1, while
        // pixelSize and minScreenPixels pass through unchanged.
        t.height = label->height * scale;
        t.pixelSize = label->pixelSize;
        t.color = label->color.ToVec4();
        t.style = label->bold ? FontStyle::Bold : FontStyle::Regular;
        t.billboard = label->billboard;
        t.outline = label->outline.ToVec4();
        t.minScreenPixels = label->minScreenPixels;
        t.vAlign = label->vAlign;
    }
}

}  // namespace engine
