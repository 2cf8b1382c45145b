#pragma once
// Small helpers for authoring templates and scene objects in code: children with a placement
// and a look, trigger and solid boxes with their tag, and world texts.

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/shape_colliders.hpp"
#include "game/base/text_overflow.hpp"
#include "game/run/look.hpp"

#include <string>
#include <string_view>

namespace trailshot::content {

// Layers the game's rules name.
inline constexpr int kGroundLayer = 8;  // the runner lands on what is on it
inline constexpr int kTowerLayer = 11;  // "Tower": the castle's parts, guards and out volume (finish aim rays)
void DefineGameLayers(engine::World& world);

class Kit {
public:
    explicit Kit(engine::World& world) : world_(world) {}
    engine::World& World() { return world_; }

    engine::Object* Template(std::string name) { return world_.CreateTemplate(std::move(name)); }
    engine::Object* Child(engine::Object* parent, std::string name, engine::Vec3 localPosition = engine::Vec3(0));
    // A child showing `mesh` from the model library.
    engine::Object* Model(engine::Object* parent, std::string name, std::string_view mesh,
                          engine::Vec3 localPosition = engine::Vec3(0), engine::Vec3 localScale = engine::Vec3(1));
    void SetLook(engine::Object* o, std::string_view mesh, engine::Color color = {1, 1, 1, 1});
    // A box the runner (or a shot) passes through, reported to the rules by `tag`.
    engine::BoxCollider* Trigger(engine::Object* o, std::string_view tag, engine::Vec3 size,
                                 engine::Vec3 center = engine::Vec3(0));
    // A box things stand on or bump into.
    engine::BoxCollider* Solid(engine::Object* o, engine::Vec3 size, engine::Vec3 center = engine::Vec3(0),
                               bool ground = false);
    // A ramp the runner can climb: a sloped surface width wide rising from height 0 at local z
    // zStart to `height` at zStart + length (a box would be a wall the runner cannot get onto).
    engine::MeshCollider* Ramp(engine::Object* o, float width, float length, float height, float zStart,
                               bool ground = false);
    // A world text `height` units per line (see WorldText: it faces the camera and stays readable).
    WorldText* Text(engine::Object* parent, std::string name, std::string text, engine::Vec3 localPosition,
                    float height = 0.6f, engine::Color color = {1, 1, 1, 1});

private:
    engine::World& world_;
};

}  // namespace trailshot::content
