/*
 * Moves object properties and getter/setter values towards goals over time. The public starters go
 * through Add, which appends a tween and returns a TweenRef that finds it again by id. Advance
 * then adds the frame's time, reads the start value once the delay is over, applies the eased
 * value and runs the actions. Finish ends a tween by marking it dead, and its slot is erased at
 * the end of a later or the same Advance. Setters and actions may add tweens and so move the list,
 * which is why code after them goes by index or id instead of by reference.
 */
#include "engine/core/tween.hpp"

#include "engine/core/camera.hpp"
#include "engine/core/object.hpp"
#include "engine/core/time.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

// Maps linear progress to eased progress. The input is clamped to 0..1 but the result need not be:
// OutBack at 0.5 gives about 1.088 and InBack about -0.088, so a value can pass its goal or first
// move away from it.
float ApplyEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float kBack = 1.70158f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        // Two halves that meet at 0.5: 0.25 gives 0.125 and 0.75 gives 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::OutBack: return 1 + (kBack + 1) * std::pow(t - 1, 3.0f) + kBack * std::pow(t - 1, 2.0f);
        case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutSine: return std::sin(t * 1.5707963f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    }
    return t;
}

// --- TweenRef ---

TweenRef& TweenRef::SetDelay(float seconds) {
    // The setters look the tween up by id on each call, since a kept pointer would dangle once the
    // list grows or is compacted. For an ended tween or an empty TweenRef they do nothing and
    // still return the reference, so chains go on working.
    if (auto* t = owner_ ? owner_->Find(id_) : nullptr) t->delay = std::max(0.0f, seconds);
    return *this;
}
TweenRef& TweenRef::SetEase(Ease ease) {
    if (auto* t = owner_ ? owner_->Find(id_) : nullptr) t->ease = ease;
    return *this;
}
TweenRef& TweenRef::SetRealtime(bool realtime) {
    if (auto* t = owner_ ? owner_->Find(id_) : nullptr) t->realtime = realtime;
    return *this;
}
TweenRef& TweenRef::OnUpdate(InlineCall action) {
    if (auto* t = owner_ ? owner_->Find(id_) : nullptr) t->onUpdate = std::move(action);
    return *this;
}
TweenRef& TweenRef::OnComplete(InlineCall action) {
    if (auto* t = owner_ ? owner_->Find(id_) : nullptr) t->onComplete = std::move(action);
    return *this;
}
void TweenRef::Kill(bool complete) {
    if (auto* t = owner_ ? owner_->Find(id_) : nullptr) owner_->Finish(*t, complete);
}
bool TweenRef::IsActive() const { return owner_ && owner_->Find(id_) != nullptr; }

// --- Tweens ---

TweenRef Tweens::Add(Object& target, Kind kind, float duration) {
    Tween t;
    // Ids rise in the order of the list, and erasing dead tweens keeps that order; the binary
    // search in Find depends on it. Inserting anywhere but at the end would break it.
    t.id = nextId_++;
    t.kind = kind;
    t.alive = true;
    t.target = &target;
    t.targetHandle = target.GetHandle();
    t.duration = std::max(0.0f, duration);
    t.askedInFrame = time_.FrameCount();
    tweens_.push_back(std::move(t));
    ++live_;
    return TweenRef(this, tweens_.back().id);
}

// A dead tween still holding its slot counts as not found. The pointer is valid only until the
// list next grows or is compacted.
Tweens::Tween* Tweens::Find(TweenId id) {
    auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                               [](const Tween& t, TweenId v) { return t.id < v; });
    if (it == tweens_.end() || it->id != id || !it->alive) return nullptr;
    return &*it;
}

static Vec4 AsVec4(const Vec3& v) { return Vec4(v, 0); }

TweenRef Tweens::AddGoal(Object& target, Kind kind, float duration, const Vec4& to, Axis axis) {
    TweenRef r = Add(target, kind, duration);
    // Add has just appended the tween and runs no outside code, so back() is the right one.
    tweens_.back().to = to;
    tweens_.back().axis = axis;
    return r;
}

TweenRef Tweens::AddRotation(Object& target, Kind kind, float duration, const Vec3& toEuler) {
    TweenRef r = Add(target, kind, duration);
    tweens_.back().toRotation = QuatFromEuler(toEuler);
    return r;
}

TweenRef Tweens::Move(Object& target, const Vec3& to, float duration) {
    return AddGoal(target, Kind::Position, duration, AsVec4(to));
}
TweenRef Tweens::LocalMove(Object& target, const Vec3& to, float duration) {
    return AddGoal(target, Kind::LocalPosition, duration, AsVec4(to));
}
TweenRef Tweens::MoveAxis(Object& target, Axis axis, float to, float duration) {
    // The single number fills all four components, and Apply reads x back whichever axis is moved.
    return AddGoal(target, Kind::PositionAxis, duration, Vec4(to), axis);
}
TweenRef Tweens::LocalMoveAxis(Object& target, Axis axis, float to, float duration) {
    return AddGoal(target, Kind::LocalPositionAxis, duration, Vec4(to), axis);
}
TweenRef Tweens::Rotate(Object& target, const Vec3& toEuler, float duration) {
    return AddRotation(target, Kind::Rotation, duration, toEuler);
}
TweenRef Tweens::LocalRotate(Object& target, const Vec3& toEuler, float duration) {
    return AddRotation(target, Kind::LocalRotation, duration, toEuler);
}
TweenRef Tweens::Scale(Object& target, const Vec3& to, float duration) {
    return AddGoal(target, Kind::Scale, duration, AsVec4(to));
}
TweenRef Tweens::Float(Object& target, std::function<float()> get, std::function<void(float)> set, float to,
                       float duration) {
    TweenRef r = Add(target, Kind::Float, duration);
    tweens_.back().getFloat = std::move(get);
    tweens_.back().setFloat = std::move(set);
    tweens_.back().to = Vec4(to);
    return r;
}
TweenRef Tweens::Int(Object& target, std::function<int()> get, std::function<void(int)> set, int to,
                     float duration) {
    TweenRef r = Add(target, Kind::Int, duration);
    // Integers share the float path. Values are rounded to the nearest on the way out: from 0 to 3
    // at half way gives 1.5, which is set as 2.
    tweens_.back().getFloat = [get = std::move(get)] { return static_cast<float>(get()); };
    tweens_.back().setFloat = [set = std::move(set)](float v) { set(static_cast<int>(std::lround(v))); };
    tweens_.back().to = Vec4(static_cast<float>(to));
    return r;
}
TweenRef Tweens::Colour(Object& target, std::function<Color()> get, std::function<void(Color)> set, Color to,
                        float duration) {
    TweenRef r = Add(target, Kind::Colour, duration);
    tweens_.back().getColour = std::move(get);
    tweens_.back().setColour = std::move(set);
    tweens_.back().to = to.ToVec4();
    return r;
}
TweenRef Tweens::Delay(Object& target, float duration) { return Add(target, Kind::Delay, duration); }

TweenRef Tweens::FieldOfView(Camera& camera, float to, float duration) {
    // The tween is tied to the camera's object, not to the camera, so the reference is tested at
    // each use.
    Ref<Camera> ref = &camera;
    return Float(
        camera.GetObject(), [ref] { return ref ? ref->fieldOfView : 60.0f; },
        [ref](float v) {
            if (ref) ref->fieldOfView = v;
        },
        to, duration);
}

// Returns a reference so that the same helper can read a coordinate and, in Apply, overwrite it.
static float& AxisOf(Vec3& v, Tweens::Axis axis) {
    return axis == Tweens::Axis::X ? v.x : axis == Tweens::Axis::Y ? v.y : v.z;
}

// Called when the delay is over, or by Finish when a tween is completed before that. Reading this
// late lets the tween begin from wherever the value has got to meanwhile. Without a getter,
// numbers start at 0 and colours at 1 in all components.
void Tweens::ReadStart(Tween& t) {
    t.started = true;
    Object& o = *t.target;
    switch (t.kind) {
        case Kind::Position: t.from = AsVec4(o.Position()); break;
        case Kind::LocalPosition: t.from = AsVec4(o.LocalPosition()); break;
        case Kind::PositionAxis: {
            Vec3 p = o.Position();
            t.from = Vec4(AxisOf(p, t.axis));
            break;
        }
        case Kind::LocalPositionAxis: {
            Vec3 p = o.LocalPosition();
            t.from = Vec4(AxisOf(p, t.axis));
            break;
        }
        case Kind::Rotation: t.fromRotation = o.Rotation(); break;
        case Kind::LocalRotation: t.fromRotation = o.LocalRotation(); break;
        case Kind::Scale: t.from = AsVec4(o.LocalScale()); break;
        case Kind::Float:
        case Kind::Int: t.from = Vec4(t.getFloat ? t.getFloat() : 0.0f); break;
        case Kind::Colour: t.from = t.getColour ? t.getColour().ToVec4() : Vec4(1); break;
        case Kind::Delay: break;
    }
}

void Tweens::Apply(Tween& t, float progress) {
    Object& o = *t.target;
    // At full progress the ease is skipped, so rounding in its formula cannot leave the value
    // short of the goal.
    const float e = progress >= 1.0f ? 1.0f : ApplyEase(t.ease, progress);
    // From 2 to 6 with OutQuad at progress 0.5, e is 0.75 and the value is 5.
    const Vec4 v = t.from + (t.to - t.from) * e;
    switch (t.kind) {
        case Kind::Position: o.SetPosition(Vec3(v)); break;
        case Kind::LocalPosition: o.SetLocalPosition(Vec3(v)); break;
        case Kind::PositionAxis: {
            // The current position is read again at each step and one coordinate replaced, so
            // tweens on different axes of one object can run together.
            Vec3 p = o.Position();
            AxisOf(p, t.axis) = v.x;
            o.SetPosition(p);
            break;
        }
        case Kind::LocalPositionAxis: {
            Vec3 p = o.LocalPosition();
            AxisOf(p, t.axis) = v.x;
            o.SetLocalPosition(p);
            break;
        }
        case Kind::Rotation: o.SetRotation(e >= 1.0f ? t.toRotation : glm::slerp(t.fromRotation, t.toRotation, e)); break;
        case Kind::LocalRotation:
            o.SetLocalRotation(e >= 1.0f ? t.toRotation : glm::slerp(t.fromRotation, t.toRotation, e));
            break;
        case Kind::Scale: o.SetLocalScale(Vec3(v)); break;
        case Kind::Float:
        case Kind::Int:
            if (t.setFloat) t.setFloat(v.x);
            break;
        case Kind::Colour:
            if (t.setColour) t.setColour(Color::FromVec4(v));
            break;
        case Kind::Delay: break;
    }
}

void Tweens::Finish(Tween& t, bool complete) {
    if (!t.alive) return;
    const TweenId id = t.id;
    // A dead target is not touched: no value is read from it or applied to it.
    if (complete && HandleTable::IsAlive(t.targetHandle)) {
        if (!t.started) ReadStart(t);
        Apply(t, 1.0f);
    }
    // Take the action out first: the tween is over even if the action starts new tweens.
    Tween* live = Find(id);
    InlineCall action;
    if (live) action = std::move(live->onComplete);
    if (live) {
        live->alive = false;
        live->getFloat = nullptr;
        live->setFloat = nullptr;
        live->getColour = nullptr;
        live->setColour = nullptr;
        live->onUpdate = nullptr;
        --live_;
    }
    // Runs last, from a local copy, so IsActive is already false inside the action and the list
    // may grow freely.
    if (complete && action) action();
}

void Tweens::KillAll(const Object& target, bool complete) {
    // Goes by index because completing a tween can run actions that grow the list.
    for (std::size_t i = 0; i < tweens_.size(); ++i)
        if (tweens_[i].alive && tweens_[i].target == &target) Finish(tweens_[i], complete);
}

void Tweens::Advance(float deltaTime, float unscaledDeltaTime) {
    advancing_ = true;
    // Tweens added during the loop lie beyond this count and are left for a later frame.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween& t = tweens_[i];
        if (!t.alive) continue;
        if (!HandleTable::IsAlive(t.targetHandle)) {
            Finish(t, false);
            continue;
        }
        // Time that passed before the tween was asked for must not count towards it.
        if (t.askedInFrame == time_.FrameCount()) continue;
        t.elapsed += t.realtime ? unscaledDeltaTime : deltaTime;
        if (t.elapsed + kTimeEpsilon < t.delay) continue;
        if (!t.started) ReadStart(t);
        const double run = t.elapsed - t.delay;
        // With delay 0.2, duration 0.5 and 0.45 elapsed, run is 0.25 and progress 0.5. A duration
        // of 0 goes straight to the goal, which also avoids dividing by zero. The slack stops
        // rounding from costing an extra frame at the end.
        const float progress = t.duration <= 0 ? 1.0f : static_cast<float>(std::min(1.0, (run + kTimeEpsilon) / t.duration));
        Apply(t, progress);
        if (tweens_[i].onUpdate) {
            // Held outside while it runs: the action may add tweens (the list can move).
            InlineCall step = std::move(tweens_[i].onUpdate);
            step();
            // If the action killed its own tween, Finish has already cleared the slot, and putting
            // the action back would keep its captures alive.
            if (tweens_[i].alive) tweens_[i].onUpdate = std::move(step);
        }
        if (progress >= 1.0f && tweens_[i].alive) Finish(tweens_[i], true);
    }
    advancing_ = false;
    // Compacting inside the loop would shift the indices. With no live tweens it starts at 16
    // slots, with 10 at 36.
    if (live_ * 2 + 16 <= tweens_.size()) std::erase_if(tweens_, [](const Tween& t) { return !t.alive; });
}

// Drops every tween without running completion actions. nextId_ is not reset, so an old TweenRef
// does not match a tween added afterwards.
void Tweens::Clear() {
    tweens_.clear();
    live_ = 0;
}

}  // namespace engine
