/*
 * Fills a popup with a name and a picture scaled into a square box, shows it, and hides it on
 * claim.
 */
#include "game/screens/unlock_skin.hpp"

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/base/mng_sound.hpp"

namespace trailshot {

engine::Vec2 FitIcon(const engine::Sprite& sprite, float box) {
    const engine::Vec2 s = sprite.size;
    if (s.x <= 0 || s.y <= 0) return {box, box};
    // Width is fitted first: in a 400 box, 200 by 100 gives 400 by 200, but 100 by 200 would be
    // 800 high and becomes 200 by 400.
    const float height = box / s.x * s.y;
    if (height < box) return {box, height};
    return {box / s.y * s.x, box};
}

void UnlockSkin::Init(const std::string& name, const engine::Sprite& sp) {
    if (nameText) nameText->text = name;
    if (icon) {
        icon->sprite = sp;
        if (auto* rect = icon->GetObject().GetComponent<engine::RectTransform>()) rect->sizeDelta = FitIcon(sp, kIconBox);
    }
    GetObject().SetActive(true);
}

void UnlockSkin::Claim() {
    if (MngSound::ins) MngSound::ins->PlaySound(sound::kButton);
    GetObject().SetActive(false);
}

}  // namespace trailshot
