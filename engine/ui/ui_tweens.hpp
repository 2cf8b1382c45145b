#pragma once
// Tweens of screen UI values: an image's fill amount and colour, a text's colour, a fade group's
// alpha. Each belongs to the widget's object and dies with it.

#include "engine/core/tween.hpp"
#include "engine/ui/fade_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace engine {

TweenRef TweenFill(Tweens& tweens, Image& image, float to, float duration);
TweenRef TweenColour(Tweens& tweens, Image& image, Color to, float duration);
TweenRef TweenColour(Tweens& tweens, Text& text, Color to, float duration);
TweenRef TweenAlpha(Tweens& tweens, Image& image, float to, float duration);
TweenRef TweenAlpha(Tweens& tweens, Text& text, float to, float duration);
TweenRef TweenAlpha(Tweens& tweens, FadeGroup& group, float to, float duration);

}  // namespace engine
