#pragma once
// Common base of the screen UI components. The UI walks the hierarchy every frame; asking each
// component once for its role is cheaper than probing every object for every widget type.

#include "engine/core/component.hpp"

#include <cstdint>

namespace engine {

enum class UiRole : std::uint8_t { Rect, Canvas, Text, Image, Button, Fade, Scroll, PointerArea };

class UiComponent : public Component {
public:
    virtual UiRole Role() const = 0;

protected:
    UiComponent() = default;
    UiComponent(const UiComponent&) = default;
};

}  // namespace engine
