/*
 * Assembles templates and scene objects from parts in the given world. Child creates and places
 * the object, and Model and Text build on it. Trigger, Solid and Ramp instead add a collider to an
 * object the caller already has. Each of these returns what it made, so the caller can go on
 * setting it up.
 */
#include "content/template_kit.hpp"

namespace trailshot::content {

void DefineGameLayers(engine::World& world) {
    world.DefineLayer(kGroundLayer, "Ground");
    world.DefineLayer(kTowerLayer, "Tower");
}

engine::Object* Kit::Child(engine::Object* parent, std::string name, engine::Vec3 localPosition) {
    engine::Object* o = world_.CreateObject(std::move(name), parent);
    o->SetLocalPosition(localPosition);
    return o;
}

engine::Object* Kit::Model(engine::Object* parent, std::string name, std::string_view mesh, engine::Vec3 localPosition,
                           engine::Vec3 localScale) {
    engine::Object* o = Child(parent, std::move(name), localPosition);
    o->SetLocalScale(localScale);
    SetLook(o, mesh);
    return o;
}

// Reuses the object's Look if it has one, so a second call replaces the mesh and also the colour,
// which goes back to white when none is passed.
void Kit::SetLook(engine::Object* o, std::string_view mesh, engine::Color color) {
    Look* look = o->GetComponent<Look>();
    if (!look) look = o->AddComponent<Look>();
    look->mesh = std::string(mesh);
    look->color = color;
}

// Each call adds another box, so one object can carry several volumes, but they share its single
// tag and the last call sets it.
engine::BoxCollider* Kit::Trigger(engine::Object* o, std::string_view tag, engine::Vec3 size, engine::Vec3 center) {
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    box->center = center;
    o->SetTag(std::string(tag));
    return box;
}

engine::BoxCollider* Kit::Solid(engine::Object* o, engine::Vec3 size, engine::Vec3 center, bool ground) {
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->center = center;
    if (ground) o->SetLayer(kGroundLayer);
    return box;
}

engine::MeshCollider* Kit::Ramp(engine::Object* o, float width, float length, float height, float zStart, bool ground) {
    auto* ramp = o->AddComponent<engine::MeshCollider>();
    const float x = width * 0.5f;
    const float z0 = zStart;
    const float z1 = zStart + length;
    // Width 6.4, length 3, height 1.2 and zStart 0 give corners at x ±3.2, from y 0 at z 0 to y
    // 1.2 at z 3. By the right-hand rule, this index order turns both triangles' normals upward.
    ramp->SetTriangles({{-x, 0, z0}, {x, 0, z0}, {x, height, z1}, {-x, height, z1}}, {0, 3, 2, 0, 2, 1});
    if (ground) o->SetLayer(kGroundLayer);
    return ramp;
}

WorldText* Kit::Text(engine::Object* parent, std::string name, std::string text, engine::Vec3 localPosition, float height,
                     engine::Color color) {
    engine::Object* o = Child(parent, std::move(name), localPosition);
    auto* t = o->AddComponent<WorldText>();
    t->text = std::move(text);
    t->height = height;
    t->color = color;
    return t;
}

}  // namespace trailshot::content
