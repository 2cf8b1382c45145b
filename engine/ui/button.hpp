#pragma once
// A button: a press on its rect (or on anything inside it that takes presses) followed by a
// release over it runs onClick once. The Image on the same object is tinted by its state.

#include "engine/ui/ui_component.hpp"

#include "engine/core/action.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Button : public ComponentOf<Button, UiComponent> {
public:
    bool interactable = true;
    Action onClick;
    Color normalTint{1, 1, 1, 1};
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    UiRole Role() const override { return UiRole::Button; }
    void OnDisable() override { *pressed_ = false; }

    bool IsPressed() const { return *pressed_; }
    // Interactable itself and not inside a fade group that switched interaction off.
    bool IsInteractable() const;
    Color CurrentTint() const;

private:
    friend class UISystem;
    Transient<bool> pressed_;
};

}  // namespace engine
