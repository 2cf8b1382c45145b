/*
 * Sorts an object's UI components by role into a UiParts, and tells which viewport applies below
 * the object. The dynamic_cast drops components that are not UI; after that the role alone selects
 * a static_cast, so a class must return only the role matching its cast here. When a role occurs
 * twice, the first component in order wins.
 */
#include "engine/ui/ui_parts.hpp"

#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/fade_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pointer_area.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"

namespace engine {

bool UiParts::TakesPresses() const {
    return (image && image->raycastTarget) || (text && text->raycastTarget) || button || area || scroll;
}

UiParts GatherUiParts(const Object& object) {
    UiParts parts;
    for (std::size_t i = 0, n = object.ComponentCount(); i < n; ++i) {
        auto* ui = dynamic_cast<UiComponent*>(object.ComponentAt(i));
        if (ui == nullptr) continue;
        // Handled before the live check, so a disabled RectTransform still places its object.
        if (ui->Role() == UiRole::Rect) {
            if (!parts.rect) parts.rect = static_cast<RectTransform*>(ui);
            continue;
        }
        if (!ui->IsLive()) continue;
        switch (ui->Role()) {
            case UiRole::Canvas: if (!parts.canvas) parts.canvas = static_cast<Canvas*>(ui); break;
            case UiRole::Text: if (!parts.text) parts.text = static_cast<Text*>(ui); break;
            case UiRole::Image: if (!parts.image) parts.image = static_cast<Image*>(ui); break;
            case UiRole::Button: if (!parts.button) parts.button = static_cast<Button*>(ui); break;
            case UiRole::Fade: if (!parts.fade) parts.fade = static_cast<FadeGroup*>(ui); break;
            case UiRole::Scroll: if (!parts.scroll) parts.scroll = static_cast<ScrollView*>(ui); break;
            case UiRole::PointerArea: if (!parts.area) parts.area = static_cast<PointerArea*>(ui); break;
            case UiRole::Rect: break;
        }
    }
    return parts;
}

const Object* ViewportBelow(const UiParts& parts, const Object* inherited) {
    // When the viewport is the scroll view's own object there is nothing to look for further down:
    // AddNode clips at that object directly, so the inherited value passes through.
    if (parts.scroll && &parts.scroll->ViewportObject() != &parts.scroll->GetObject())
        return &parts.scroll->ViewportObject();
    return inherited;
}

}  // namespace engine
