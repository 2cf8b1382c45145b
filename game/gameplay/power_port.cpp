#include "game/gameplay/power_port.hpp"

#include "game/gameplay/look.hpp"
#include "game/ui/text_overflow.hpp"

#include <fmt/format.h>

#include <string>

namespace trailshot {

void PowerPort::Init(int value) {
    std::string number = value > 0 ? fmt::format("+{}", value) : fmt::format("{}", value);
    if (value > 0) {
        if (light) {
            if (Look* look = light->GetComponent<Look>()) look->mesh = spLightBlue;
        }
        if (top) {
            if (Look* look = top->GetComponent<Look>()) look->color = {0, 0.71f, 0.86f, 1};
        }
        if (title) title->text = "Power Up";
    }
    if (powerText) powerText->text = std::move(number);
    powerValue = value;
}

}  // namespace trailshot
