#pragma once
// A screen area that reports the finger going down on it and coming up again (wherever the
// finger is by then): the play view's touch input.

#include "engine/ui/ui_component.hpp"

#include "engine/core/action.hpp"

namespace engine {

class PointerArea : public ComponentOf<PointerArea, UiComponent> {
public:
    Action onDown;
    Action onUp;

    UiRole Role() const override { return UiRole::PointerArea; }
};

}  // namespace engine
