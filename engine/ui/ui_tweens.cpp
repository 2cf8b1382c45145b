#include "engine/ui/ui_tweens.hpp"

#include "engine/core/object.hpp"

namespace engine {

// The widgets are reached through Refs: a tween never writes into a destroyed component.
TweenRef TweenFill(Tweens& tweens, Image& image, float to, float duration) {
    Ref<Image> ref = &image;
    return tweens.Float(
        image.GetObject(), [ref] { return ref ? ref->fillAmount : 0.0f; },
        [ref](float v) {
            if (ref) ref->fillAmount = v;
        },
        to, duration);
}

TweenRef TweenColour(Tweens& tweens, Image& image, Color to, float duration) {
    Ref<Image> ref = &image;
    return tweens.Colour(
        image.GetObject(), [ref] { return ref ? ref->color : Color{}; },
        [ref](Color c) {
            if (ref) ref->color = c;
        },
        to, duration);
}

TweenRef TweenColour(Tweens& tweens, Text& text, Color to, float duration) {
    Ref<Text> ref = &text;
    return tweens.Colour(
        text.GetObject(), [ref] { return ref ? ref->color : Color{}; },
        [ref](Color c) {
            if (ref) ref->color = c;
        },
        to, duration);
}

TweenRef TweenAlpha(Tweens& tweens, Image& image, float to, float duration) {
    Color goal = image.color;
    goal.a = to;
    return TweenColour(tweens, image, goal, duration);
}

TweenRef TweenAlpha(Tweens& tweens, Text& text, float to, float duration) {
    Color goal = text.color;
    goal.a = to;
    return TweenColour(tweens, text, goal, duration);
}

TweenRef TweenAlpha(Tweens& tweens, FadeGroup& group, float to, float duration) {
    Ref<FadeGroup> ref = &group;
    return tweens.Float(
        group.GetObject(), [ref] { return ref ? ref->alpha : 0.0f; },
        [ref](float v) {
            if (ref) ref->alpha = v;
        },
        to, duration);
}

}  // namespace engine
