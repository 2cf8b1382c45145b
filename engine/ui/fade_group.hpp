#pragma once
// Fades a whole subtree: its alpha multiplies every colour below it (nested groups multiply).
// At alpha 0, or with blocksRaycasts off, presses pass through the subtree; with interactable
// off its buttons look and act disabled.

#include "engine/ui/ui_component.hpp"

namespace engine {

class FadeGroup : public ComponentOf<FadeGroup, UiComponent> {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    UiRole Role() const override { return UiRole::Fade; }
};

}  // namespace engine
