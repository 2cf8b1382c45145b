/*
 * Works out whether a button can be used from its own flag and the fade groups around it, and
 * picks its tint from that.
 */
#include "engine/ui/button.hpp"

#include "engine/core/object.hpp"
#include "engine/ui/fade_group.hpp"

namespace engine {

bool Button::IsInteractable() const {
    if (!interactable) return false;
    // Starts at the button's own object, then climbs to the root.
    for (const Object* o = &GetObject(); o != nullptr; o = o->Parent())
        for (std::size_t i = 0, n = o->ComponentCount(); i < n; ++i)
            if (auto* fade = dynamic_cast<const FadeGroup*>(o->ComponentAt(i)); fade && fade->IsLive() && !fade->interactable)
                return false;
    return true;
}

Color Button::CurrentTint() const {
    if (!IsInteractable()) return disabledTint;
    return IsPressed() ? pressedTint : normalTint;
}

}  // namespace engine
