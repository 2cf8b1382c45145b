/*
 * Gathers what the scene shows into a FrameDesc. Components add themselves to the world's
 * ViewSystem when enabled and remove themselves when disabled, and the lists hold plain pointers,
 * so that pairing must stay intact. AfterUpdate advances texture scrolling by the frame's delta
 * time; BuildFrame reads the lists, the main camera and the particles.
 */
#include "engine/view/view_system.hpp"

#include "engine/core/camera.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/particles/particle_simulation.hpp"
#include "engine/particles/particle_system.hpp"

#include <cmath>

namespace engine {

void MeshRenderer::OnEnable() {
    // A world may have no ViewSystem; the component then registers nowhere.
    if (auto* view = GetWorld().GetSystem<ViewSystem>()) view->Add(this);
}
void MeshRenderer::OnDisable() {
    if (auto* view = GetWorld().GetSystem<ViewSystem>()) view->Remove(this);
}
void BlobShadowCaster::OnEnable() {
    if (auto* view = GetWorld().GetSystem<ViewSystem>()) view->Add(this);
}
void BlobShadowCaster::OnDisable() {
    if (auto* view = GetWorld().GetSystem<ViewSystem>()) view->Remove(this);
}
void DirectionalLight::OnEnable() {
    if (auto* view = GetWorld().GetSystem<ViewSystem>()) view->Add(this);
}
void DirectionalLight::OnDisable() {
    if (auto* view = GetWorld().GetSystem<ViewSystem>()) view->Remove(this);
}
void Atmosphere::OnEnable() {
    if (auto* view = GetWorld().GetSystem<ViewSystem>()) view->Add(this);
}
void Atmosphere::OnDisable() {
    if (auto* view = GetWorld().GetSystem<ViewSystem>()) view->Remove(this);
}

void ViewSystem::AfterUpdate(World& world) {
    const float dt = world.GetTime().DeltaTime();
    for (MeshRenderer* r : meshes_) {
        // An unscrolled material keeps its offset exactly as set, even outside 0 to 1.
        if (r->uvScrollSpeed.x == 0 && r->uvScrollSpeed.y == 0) continue;
        r->material.uvOffset += r->uvScrollSpeed * dt;
        // Subtracting the floor also wraps backward scrolling: 1.25 becomes 0.25 and -0.25 becomes
        // 0.75.
        r->material.uvOffset -= glm::floor(r->material.uvOffset);  // stay near 0 so precision holds
    }
}

namespace {

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

}  // namespace

void ViewSystem::BuildFrame(World& world, FrameDesc& frame, int width, int height) {
    frame.Clear();
    // Without a main camera these fields keep whatever Clear left; the aspect below is set
    // regardless.
    if (const Camera* camera = Camera::Main(world)) {
        const Object& o = camera->GetObject();
        frame.camera.position = o.Position();
        frame.camera.rotation = o.Rotation();
        frame.camera.fovYDegrees = camera->fieldOfView;
        frame.camera.nearPlane = camera->nearClip;
        frame.camera.farPlane = camera->farClip;
    }
    // The casts avoid integer division, which would turn 1280 by 720 into 1. A height of zero
    // gives 1 instead of dividing by zero.
    frame.camera.aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
    if (!lights_.empty()) {
        // Only the front light counts. Its intensity scales the direct colour but not the ambient
        // term.
        const DirectionalLight* light = lights_.front();
        frame.light.direction = light->GetObject().Forward();
        frame.light.color = Rgb(light->color) * light->intensity;
        frame.light.ambient = Rgb(light->ambient);
    }
    if (!atmospheres_.empty()) {
        const Atmosphere* air = atmospheres_.front();
        frame.sky.top = Rgb(air->skyTop);
        frame.sky.horizon = Rgb(air->skyHorizon);
        frame.fog.color = Rgb(air->fog);
        frame.fog.start = air->fogStart;
        frame.fog.end = air->fogEnd;
    }
    for (const MeshRenderer* r : meshes_) {
        if (!r->mesh.Valid()) continue;
        frame.items.push_back({r->mesh, r->GetObject().LocalToWorld(), r->material});
    }
    for (const BlobShadowCaster* s : shadows_) {
        Vec3 p = s->GetObject().Position();
        // With an object at y 3 and a drop of 0.5, following gives 2.5 and groundY is ignored;
        // otherwise drop is ignored.
        p.y = s->followObjectHeight ? p.y - s->drop : s->groundY;
        frame.shadows.push_back({p, s->radius});
    }
    if (const auto* particles = world.GetSystem<ParticleSimulation>()) {
        for (const ParticleSystem* system : particles->Systems()) {
            for (const SimParticle& p : system->Particles())
                frame.particles.push_back({system->WorldPosition(p), p.size, p.colour.ToVec4()});
        }
    }
    // Producers run last, so each receives a frame that already holds the scene's own entries.
    for (auto& producer : producers_) producer(world, frame);
}

}  // namespace engine
