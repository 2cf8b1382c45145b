/*
 * Builds tweens for widget values by handing Tweens a getter, a setter, a goal and a duration. The
 * public functions only choose the field; the templates create the two lambdas, which share a Ref
 * to the widget.
 */
#include "engine/ui/ui_tweens.hpp"

#include "engine/core/object.hpp"

namespace engine {

namespace {

// The widget is reached through a Ref: a tween never writes into a destroyed component.
template <class Widget>
TweenRef TweenFloatOf(Tweens& tweens, Widget& widget, float Widget::*field, float to, float duration) {
    // Both lambdas copy this Ref. Once the widget is gone the getter yields 0 and the setter does
    // nothing.
    Ref<Widget> ref = &widget;
    return tweens.Float(
        widget.GetObject(), [ref, field] { return ref ? (*ref).*field : 0.0f; },
        [ref, field](float v) {
            if (ref) (*ref).*field = v;
        },
        to, duration);
}

template <class Widget>
TweenRef TweenColourOf(Tweens& tweens, Widget& widget, Color to, float duration) {
    Ref<Widget> ref = &widget;
    return tweens.Colour(
        widget.GetObject(), [ref] { return ref ? ref->color : Color{}; },
        [ref](Color c) {
            if (ref) ref->color = c;
        },
        to, duration);
}

template <class Widget>
TweenRef TweenAlphaOf(Tweens& tweens, Widget& widget, float to, float duration) {
    // Only alpha gets a new goal, but the tween writes the whole colour. Red, green and blue head
    // for their values at the time of this call, so changes made to them meanwhile are
    // overwritten.
    Color goal = widget.color;
    goal.a = to;
    return TweenColourOf(tweens, widget, goal, duration);
}

}  // namespace

TweenRef TweenFill(Tweens& tweens, Image& image, float to, float duration) {
    return TweenFloatOf(tweens, image, &Image::fillAmount, to, duration);
}
TweenRef TweenColour(Tweens& tweens, Image& image, Color to, float duration) {
    return TweenColourOf(tweens, image, to, duration);
}
TweenRef TweenColour(Tweens& tweens, Text& text, Color to, float duration) {
    return TweenColourOf(tweens, text, to, duration);
}
TweenRef TweenAlpha(Tweens& tweens, Image& image, float to, float duration) {
    return TweenAlphaOf(tweens, image, to, duration);
}
TweenRef TweenAlpha(Tweens& tweens, Text& text, float to, float duration) {
    return TweenAlphaOf(tweens, text, to, duration);
}
TweenRef TweenAlpha(Tweens& tweens, FadeGroup& group, float to, float duration) {
    // A fade group's alpha is a plain float, so no colour is involved here.
    return TweenFloatOf(tweens, group, &FadeGroup::alpha, to, duration);
}

}  // namespace engine
