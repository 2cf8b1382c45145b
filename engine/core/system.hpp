#pragma once
// Engine systems (physics, animation, screen UI, ...) plug into the frame at fixed points.
// The whole per-frame order is written down once, in world.hpp.

namespace engine {

class World;

class System {
public:
    virtual ~System() = default;
    virtual void FrameStart(World&) {}              // after time and input, before Start calls
    virtual void FixedStep(World&, float /*dt*/) {}  // after FixedUpdate of components, per step
    virtual void AfterUpdate(World&) {}             // after Update, delayed calls, routines, tweens
    virtual void AfterLateUpdate(World&) {}         // after LateUpdate
    virtual void FrameEnd(World&) {}                // after destruction and scene changes
    virtual void SceneUnloading(World&) {}          // before the objects of a scene are destroyed
    virtual void SceneLoaded(World&) {}             // after a new scene was built and woken
};

}  // namespace engine
