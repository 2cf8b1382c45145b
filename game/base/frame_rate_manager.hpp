#pragma once
// The frame pacer: a persistent object that caps the frame rate at TargetFrameRate by sleeping
// and then spinning at the end of every frame. It reads and waits through the world's clock, so a
// headless run on the virtual clock never blocks: there a sleep only moves virtual time on.

#include "engine/core/class_wide.hpp"
#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"

namespace trailshot {

class FrameRateManager : public engine::ComponentOf<FrameRateManager> {
public:
    static inline engine::Single<FrameRateManager> ins;  // one per world

    int MaxRate = 9999;            // the engine's own cap, out of the way of the pacer
    float TargetFrameRate = 60;
    float currentFrameTime = 0;    // real seconds at which the current frame is due to end

    // The first instance turns vertical sync off, starts pacing and survives scene loads; a later
    // one destroys itself.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // One pacing step: waits until the next frame is due.
    void WaitForFrame();

private:
    engine::Routine Pace();
};

}  // namespace trailshot
