#pragma once
// Tweens: a value moved from where it is to a goal over a duration, after an optional delay, with
// an ease, per-step and completion actions. Each tween belongs to a target object and dies with it
// (without completing). A tween asked for during a frame starts counting from the next frame, so
// a tween of d seconds asked at game time t completes in the first frame whose time reaches t + d;
// its start value is read when its delay is over. Game time by default, real time on request.
//
//   world.Tweens().Move(obj, {0, 2, 0}, 0.5f).SetDelay(0.2f).OnComplete([this] { Land(); });

#include "engine/core/handle.hpp"
#include "engine/core/inline_call.hpp"
#include "engine/core/math.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Object;
class Camera;
class Tweens;

enum class Ease : std::uint8_t { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack, InBack, OutSine, InOutSine };
float ApplyEase(Ease ease, float t);

using TweenId = std::uint32_t;

// A handle to a tween; stays safe to use after the tween ended.
class TweenRef {
public:
    TweenRef() = default;
    TweenRef(Tweens* owner, TweenId id) : owner_(owner), id_(id) {}
    TweenRef& SetDelay(float seconds);
    TweenRef& SetEase(Ease ease);
    TweenRef& SetRealtime(bool realtime = true);
    // Actions are kept without the heap when their captures fit InlineCall's room.
    TweenRef& OnUpdate(InlineCall action);
    TweenRef& OnComplete(InlineCall action);
    // Ends the tween now; with complete, jumps to the goal and runs the completion action.
    void Kill(bool complete = false);
    bool IsActive() const;
    TweenId Id() const { return id_; }

private:
    Tweens* owner_ = nullptr;
    TweenId id_ = 0;
};

class Time;

class Tweens {
public:
    // Room for the tweens a scene runs at once, so starting one in a frame allocates nothing.
    explicit Tweens(const Time& time) : time_(time) { tweens_.reserve(256); }

    enum class Axis : std::uint8_t { X, Y, Z };

    TweenRef Move(Object& target, const Vec3& to, float duration);       // world position
    TweenRef LocalMove(Object& target, const Vec3& to, float duration);
    TweenRef MoveAxis(Object& target, Axis axis, float to, float duration);
    TweenRef LocalMoveAxis(Object& target, Axis axis, float to, float duration);
    TweenRef Rotate(Object& target, const Vec3& toEuler, float duration);  // world, shorter way
    TweenRef LocalRotate(Object& target, const Vec3& toEuler, float duration);
    TweenRef Scale(Object& target, const Vec3& to, float duration);
    TweenRef Scale(Object& target, float to, float duration) { return Scale(target, Vec3(to), duration); }
    // Any float, integer or colour reached through a getter and setter (image fill, alpha, field of
    // view, a counter shown on screen...). The getter is read when the delay is over.
    TweenRef Float(Object& target, std::function<float()> get, std::function<void(float)> set, float to, float duration);
    TweenRef Int(Object& target, std::function<int()> get, std::function<void(int)> set, int to, float duration);
    TweenRef Colour(Object& target, std::function<Color()> get, std::function<void(Color)> set, Color to, float duration);
    // The camera's vertical field of view (the guns widen it from 60 to 90).
    TweenRef FieldOfView(Camera& camera, float to, float duration);
    // A plain timer that only runs its actions.
    TweenRef Delay(Object& target, float duration);

    // Every tween of an object, optionally completing them.
    void KillAll(const Object& target, bool complete = false);
    std::size_t ActiveCount() const { return live_; }

    // Advances every tween by this frame's time.
    void Advance(float deltaTime, float unscaledDeltaTime);
    void Clear();

private:
    friend class TweenRef;
    enum class Kind : std::uint8_t { Position, LocalPosition, PositionAxis, LocalPositionAxis, Rotation, LocalRotation, Scale, Float, Int, Colour, Delay };
    struct Tween {
        TweenId id = 0;
        Kind kind = Kind::Delay;
        Axis axis = Axis::X;
        Ease ease = Ease::Linear;
        bool realtime = false;
        std::uint64_t askedInFrame = 0;  // a tween asked during a frame waits for the next one
        bool started = false; // start value read
        bool alive = false;
        Object* target = nullptr;
        Handle targetHandle;
        float duration = 0;
        float delay = 0;
        double elapsed = 0;
        Vec4 from{0}, to{0};
        Quat fromRotation{1, 0, 0, 0}, toRotation{1, 0, 0, 0};
        std::function<float()> getFloat;
        std::function<void(float)> setFloat;
        std::function<Color()> getColour;
        std::function<void(Color)> setColour;
        InlineCall onUpdate;
        InlineCall onComplete;
    };

    TweenRef Add(Object& target, Kind kind, float duration);
    TweenRef AddGoal(Object& target, Kind kind, float duration, const Vec4& to, Axis axis = Axis::X);
    TweenRef AddRotation(Object& target, Kind kind, float duration, const Vec3& toEuler);
    Tween* Find(TweenId id);
    void ReadStart(Tween& t);
    void Apply(Tween& t, float progress);
    void Finish(Tween& t, bool complete);

    const Time& time_;
    std::vector<Tween> tweens_;
    std::size_t live_ = 0;
    TweenId nextId_ = 1;
    bool advancing_ = false;
};

}  // namespace engine
