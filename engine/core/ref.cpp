/*
 * Repoints copied references after a hierarchy copy. Refs copied while a CloneContext is current
 * record themselves in it, MapObject and MapComponent pair originals with copies, and Remap then
 * swaps the targets that have a pair. Contexts nest, so they must be destroyed in reverse order of
 * construction.
 */
#include "engine/core/ref.hpp"

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

#include <algorithm>

namespace engine {

CloneContext::CloneContext() : previous_(current_) { current_ = this; }

CloneContext::~CloneContext() { current_ = previous_; }

void CloneContext::Untrack(RefBase* ref) {
    auto it = std::find(refs_.rbegin(), refs_.rend(), ref);
    // The base() of a reverse iterator points one element further on, so it is advanced first to
    // erase the match itself.
    if (it != refs_.rend()) refs_.erase(std::next(it).base());
}

void CloneContext::Remap() {
    for (RefBase* ref : refs_) {
        if (ref->kind_ == RefBase::Kind::Object) {
            auto it = objects_.find(static_cast<const Object*>(ref->target_));
            if (it != objects_.end()) ref->SetObject(it->second);
        } else if (ref->kind_ == RefBase::Kind::Component) {
            auto it = components_.find(static_cast<const Component*>(ref->target_));
            if (it != components_.end()) ref->SetComponent(it->second);
        }
    }
    refs_.clear();
}

void RefBase::SetObject(Object* object) {
    target_ = object;
    handle_ = object ? object->GetHandle() : Handle{};
    kind_ = object ? Kind::Object : Kind::None;
}

void RefBase::SetComponent(Component* component) {
    target_ = component;
    handle_ = component ? component->GetHandle() : Handle{};
    kind_ = component ? Kind::Component : Kind::None;
}

}  // namespace engine
