/*
 * Reads and writes the object's local x and y as the anchored position, and turns wanted sizes
 * into sizeDelta.
 */
#include "engine/ui/rect_transform.hpp"

#include "engine/core/object.hpp"

namespace engine {

Vec2 RectTransform::AnchoredPosition() const {
    const Vec3 p = GetObject().LocalPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(const Vec2& position) {
    const Vec3 p = GetObject().LocalPosition();
    GetObject().SetLocalPosition({position.x, position.y, p.z});
}

Vec2 RectTransform::AnchoredRegionSize() const {
    const Object* parent = GetObject().Parent();
    if (parent == nullptr) return {0, 0};
    return (anchorMax - anchorMin) * FrameOf(*parent).Size();
}

void RectTransform::SetWidth(float width) {
    // Stretched anchors already supply part of the size: across a parent 720 wide, asking for 600
    // stores 600 - 720 = -120.
    sizeDelta.x = anchorMin.x == anchorMax.x ? width : width - AnchoredRegionSize().x;
}

void RectTransform::SetHeight(float height) {
    sizeDelta.y = anchorMin.y == anchorMax.y ? height : height - AnchoredRegionSize().y;
}

}  // namespace engine
