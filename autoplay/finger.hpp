#pragma once
// The autoplayer's finger: presses, drags and lets go through the engine's input queue, exactly
// as the window's mouse or a phone's touch would, so a recorded session replays the same.
//
// Steering: a drag moves the runner across the road by the finger's travel (the whole screen
// width is the whole road). The finger remembers where it was and where the runner stood when
// the drag was anchored (its press, or the end of a turn, which re-anchors the game's drag too),
// and puts itself where the runner should go. When that would leave the screen it lifts and
// presses again nearer the middle.

#include "engine/core/math.hpp"

namespace engine {
class World;
}

namespace trailshot::autoplay {

class Finger {
public:
    explicit Finger(engine::World& world) : world_(&world) {}

    void Down(engine::Vec2 at);
    void MoveTo(engine::Vec2 at);
    void Up();
    // A press and release at one point in the same frame (a button, a tap on the castle).
    void Tap(engine::Vec2 at);
    bool Held() const { return held_; }
    engine::Vec2 At() const { return at_; }

    // Steering: `right` is where the runner stands across the road now, `to` where it should go.
    void Steer(float right, float to);
    // The game re-anchored its drag (a turn ended): the finger's place now goes with `right`.
    void Reanchor(float right);
    // Half the road's width: the screen's width is the whole road.
    void SetHalfRoad(float half) { halfRoad_ = half; }

private:
    float PixelsPerUnit() const;
    void Push(int type, engine::Vec2 at);

    engine::World* world_;
    bool held_ = false;
    engine::Vec2 at_{0, 0};
    float anchorX_ = 0;      // the finger's x when the drag was anchored
    float anchorRight_ = 0;  // the runner's place across the road then
    float halfRoad_ = 3.2f;
    engine::Vec2 screen_{0, 0};  // the screen's size at the last steer
};

}  // namespace trailshot::autoplay
