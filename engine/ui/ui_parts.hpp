#pragma once
// The UI components of one object, found in one pass over its components.

namespace engine {

class Object;
class RectTransform;
class Canvas;
class Text;
class Image;
class Button;
class FadeGroup;
class ScrollView;
class PointerArea;

struct UiParts {
    RectTransform* rect = nullptr;  // placement applies even when disabled
    Canvas* canvas = nullptr;       // the rest only when live
    Text* text = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    FadeGroup* fade = nullptr;
    ScrollView* scroll = nullptr;
    PointerArea* area = nullptr;

    // Something here takes presses over the object's rect.
    bool TakesPresses() const;
};

UiParts GatherUiParts(const Object& object);

// The object that clips (and filters presses for) the children of `object`, or `inherited`.
const Object* ViewportBelow(const UiParts& parts, const Object* inherited);

}  // namespace engine
