#pragma once
// Hazards and track props: saws, nails, nail boards, turntables, bulkheads, the half-line, the
// orange jump slope and the recolouring helpers. Their frame steps come with the hazards' rules;
// the level builder sets the fields below and calls Init where the level file gives parameters.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

#include <array>
#include <string>
#include <vector>

namespace trailshot {

class Saw : public engine::ComponentOf<Saw> {
public:
    int stateMove = 0;  // 0 fixed; -1 slides along world x; anything else along world z
    float speed = 2;    // sliding speed, units per second
    float speedRotate = 360;  // spin, degrees per second about its local y
    float center = 0;   // centre of the sliding range on the sliding axis

    void Start() override;  // a sliding saw takes its rail
    void Update() override;
    bool SleepsOutOfSight() const override { return true; }  // spins and slides on DeltaTime alone: it may sleep out of sight
    bool HasRail() const { return static_cast<bool>(line); }
    int Dir() const { return dir; }

private:
    engine::Ref<engine::Object> line;  // the rail drawn under a sliding saw
    int dir = 1;
    engine::YawStep spinStep;
};

class Nail : public engine::ComponentOf<Nail> {
public:
    float speed = 180;  // spin, degrees per second about the world vertical

    void Update() override;
    bool SleepsOutOfSight() const override { return true; }

private:
    engine::YawStep spinStep;
};

class NailBoard : public engine::ComponentOf<NailBoard> {
public:
    engine::Ref<engine::Object> anim;  // plays "Open" and "Close"

    // Closed 1 s after it starts, then open 1.5 s and closed 1 s, forever.
    void Start() override;
    void Open();
    void Close();
};

class Turntable : public engine::ComponentOf<Turntable> {
public:
    float speed = 60;  // spin, degrees per second
    int count = 0;     // items on the ring
    bool isBullet = true;  // ring of bullet items, else of nails
    float ringHeight = 0.15f;  // authored: the disc's top above the turntable's origin, where the ring stands

    // Places `count` items on the ring from the pools, as children of the turntable.
    void Init();
    void Update() override;
    bool SleepsOutOfSight() const override { return true; }

private:
    engine::YawStep spinStep;
};

class Bulkhead : public engine::ComponentOf<Bulkhead> {
public:
    bool isLeft = true;   // the runner may pass it on the runner's left
    bool isRight = true;  // ... on the runner's right
    engine::Ref<engine::Object> boxCol;  // the zone trigger (tag "Bulkhead")
    std::array<engine::Ref<engine::Object>, 2> borders;  // the two end pieces of the wall

    // Fits the end pieces and the zone collider to the wall's x scale.
    void Init();
    // Registers in the pools' bulkhead list so the runner can find it.
    void Start() override;
};

// The turn piece of the track: its corner model and the trigger the runner turns at.
class TurnTrigger;
class TurnPiece : public engine::ComponentOf<TurnPiece> {
public:
    engine::Ref<engine::Object> corner;  // the corner model (mirrored for a left first turn)
    engine::Ref<TurnTrigger> trigger;
};

// Tagged "Right" (the builder retags a left turn "Left"); the runner turns about its pivot.
class TurnTrigger : public engine::ComponentOf<TurnTrigger> {
public:
    engine::Ref<engine::Object> pivot;
};

class LineHalf : public engine::ComponentOf<LineHalf> {
public:
    bool isLeft = false;  // which half the line marks
    engine::Ref<engine::Object> border;
    engine::Ref<engine::Object> boxCol;

    // true moves the border (and the collider) to the other half; false keeps the authored one.
    void Init(bool left);
};

class SlopeOrange : public engine::ComponentOf<SlopeOrange> {
public:
    std::vector<engine::Ref<engine::Object>> renderer;  // the scrolling arrow strips

    void Update() override;
    bool SleepsOutOfSight() const override { return true; }
};

class ColorObject : public engine::ComponentOf<ColorObject> {
public:
    engine::Color color{1, 1, 1, 1};
    std::vector<engine::Ref<engine::Object>> renderers;

    void Start() override;
};

class TextureObject : public engine::ComponentOf<TextureObject> {
public:
    std::string texture;
    engine::Ref<engine::Object> renderer;

    void Start() override;
};

}  // namespace trailshot
