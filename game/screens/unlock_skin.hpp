#pragma once
// The popup shown when a skin is bought: the skin's gun name and icon, and a claim button.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/image.hpp"

#include <string>

namespace engine {
class Text;
}

namespace trailshot {

class UnlockSkin : public engine::ComponentOf<UnlockSkin> {
public:
    static constexpr float kIconBox = 400;

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> nameText;

    void Init(const std::string& name, const engine::Sprite& sp);
    void Claim();
};

// The size of a sprite fitted into a square box keeping its aspect (a sprite of unknown size
// fills the box).
engine::Vec2 FitIcon(const engine::Sprite& sprite, float box);

}  // namespace trailshot
