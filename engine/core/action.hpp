#pragma once
// Action: a call of a component operation that survives copying. A button's click or an animation
// event authored on a template points at a component of that template; in a copy it points at the
// copy's component, because the target is held by a Ref.
//
//   button->onClick = Action::To<&UIPlay::Replay>(uiPlay);
//   clip.AddEvent(0.4f, Action::OnObject<&Gun::BeginShoot>());  // the component of the object that plays

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"

#include <functional>
#include <string>
#include <type_traits>

namespace engine {

namespace detail {
template <auto Method>
struct MethodTraits;
template <class C, void (C::*Method)()>
struct MethodTraits<Method> {
    using Class = C;
};
}  // namespace detail

class Action {
public:
    Action() = default;

    // Calls Method on the given component.
    template <auto Method>
    static Action To(typename detail::MethodTraits<Method>::Class* target) {
        using C = typename detail::MethodTraits<Method>::Class;
        Action a;
        a.target_ = target;
        a.call_ = [](Component& c, Object&) { (static_cast<C&>(c).*Method)(); };
        return a;
    }
    // Calls Method on the first component of its class on the object the action is run for.
    template <auto Method>
    static Action OnObject() {
        using C = typename detail::MethodTraits<Method>::Class;
        Action a;
        a.objectCall_ = [](Object& o) {
            if (C* c = o.GetComponent<C>()) (c->*Method)();
        };
        a.onObject_ = true;
        return a;
    }
    // Any code; it is not remapped by copies, so capture nothing that lives inside a template.
    static Action Lambda(std::function<void()> fn) {
        Action a;
        a.lambda_ = std::move(fn);
        return a;
    }

    explicit operator bool() const { return static_cast<bool>(lambda_) || onObject_ || target_.IsSet(); }
    bool operator==(std::nullptr_t) const { return !static_cast<bool>(*this); }

    // Runs the action; `context` is the object for OnObject actions.
    void Run(Object* context = nullptr) const {
        if (lambda_) {
            lambda_();
        } else if (onObject_) {
            if (context) objectCall_(*context);
        } else if (Component* c = target_.Get()) {
            call_(*c, c->GetObject());
        }
    }

private:
    Ref<Component> target_;
    void (*call_)(Component&, Object&) = nullptr;
    void (*objectCall_)(Object&) = nullptr;
    bool onObject_ = false;
    std::function<void()> lambda_;
};

}  // namespace engine
