/*
 * Turns the live looks into draw items and blob shadows, frame by frame. AddTo reads the game
 * clock once, then Draw finds the mesh for a look's model name, takes the cached style of that
 * mesh and joins it with the look's own colour and transform. The world is handed the address of
 * live_, so this object has to stay alive and in place while looks register there.
 */
#include "app/look_drawing.hpp"

#include "content/models/models.hpp"
#include "engine/util/log.hpp"
#include "game/run/look.hpp"

#include <algorithm>
#include <cmath>

namespace trailshot {

namespace {

constexpr float kRoadMetresPerTile = 6;  // one stretch of lane dashes

bool IsBlended(std::string_view mesh) {
    return mesh == models::kGatePanelPositive || mesh == models::kGatePanelPositiveBlue ||
           mesh == models::kGatePanelNegative || mesh == models::kGlassPane;
}

}  // namespace

LookDrawing::LookDrawing(engine::World& world, const engine::MeshLibrary& library) : library_(library) {
    world.SetService<LiveLooks>(&live_);
}

const LookDrawing::Style& LookDrawing::StyleOf(engine::MeshId mesh) {
    // Mesh 1 uses slot 0. Draw turns invalid ids away before it asks for a style.
    const auto index = mesh.value - 1;
    if (index >= styles_.size()) {
        // Growing moves the stored styles, so a reference returned earlier must not be kept across
        // another call.
        styles_.resize(std::max<std::size_t>(index + 1, library_.MeshCount()));
        styled_.resize(styles_.size(), false);
    }
    Style& style = styles_[index];
    if (styled_[index]) return style;
    // Marked before the name is matched, so a mesh with no special case keeps the defaults and is
    // not looked up again.
    styled_[index] = true;
    const std::string_view name = library_.MeshName(mesh);
    if (name == models::kRoadSurface) {
        style.texture = library_.FindTexture(models::kTexRoad);
        style.metresPerTile = kRoadMetresPerTile;
    } else if (name == models::kSlopeOrangeArrows) {
        style.texture = library_.FindTexture(models::kTexSlopeArrows);
        style.scroll = {0, 1.2f};
    } else if (name == models::kWaterPlane) {
        style.texture = library_.FindTexture(models::kTexWater);
        style.uvScale = {4, 4};
        style.scroll = {0.02f, 0.03f};
    } else if (name == models::kRunner) {
        style.shadow = 0.7f;
    } else if (IsBlended(name)) {
        style.blend = true;
    } else {
        for (int skin = 0; skin < models::kBulletSkinCount; ++skin)
            for (models::BulletUse use : {models::BulletUse::Chain, models::BulletUse::Pickup, models::BulletUse::Shot})
                if (name == models::BulletSkinMesh(skin, use)) style.emissive = models::BulletSkinEmissive(skin);
    }
    return style;
}

engine::MeshId LookDrawing::MeshOf(const std::string& name) {
    const engine::MeshId mesh = library_.FindMesh(name);
    if (!mesh.Valid() && std::find(unknown_.begin(), unknown_.end(), name) == unknown_.end()) {
        unknown_.push_back(name);
        engine::Log::Error("looks: no model named \"{}\"; it is not drawn", name);
    }
    return mesh;
}

void LookDrawing::Draw(const Look& look, engine::FrameDesc& frame) {
    if (look.mesh.empty()) return;
    const engine::MeshId mesh = MeshOf(look.mesh);
    if (!mesh.Valid()) return;
    const Style& style = StyleOf(mesh);
    const engine::Object& o = look.GetObject();
    const engine::Mat4 world = o.LocalToWorld();
    engine::Material material;
    material.color = look.color.ToVec4();
    material.texture = style.texture;
    material.uvScale = style.uvScale;
    if (style.metresPerTile > 0) {
        // Whole tiles only, so pieces of one length share a material and draw together.
        const float length = glm::length(glm::vec3(world[2]));
        // The length is the z scale of the world matrix. At 20 it gives 20 / 6 = 3.33, so 3 tiles;
        // at 2 it rounds to 0 and is raised to 1.
        material.uvScale.y = std::max(1.0f, std::round(length / style.metresPerTile));
    }
    material.uvOffset = style.scroll * static_cast<float>(time_);
    // Dropping whole tiles leaves a repeating texture looking the same: a scroll of 1.2 after 2
    // seconds is 2.4, kept as 0.4.
    material.uvOffset -= glm::floor(material.uvOffset);
    material.blend = style.blend || look.color.a < 0.999f;
    material.emissive = style.emissive;
    frame.items.push_back({mesh, world, material});
    if (style.shadow > 0) {
        engine::Vec3 p = o.Position();
        // Lifted a little so the shadow does not lie in the same plane as ground at the object's
        // height.
        p.y += 0.02f;
        frame.shadows.push_back({p, style.shadow});
    }
}

void LookDrawing::AddTo(engine::World& world, engine::FrameDesc& frame) {
    time_ = world.GetTime().GameTime();
    for (const Look* look : live_.looks) Draw(*look, frame);
}

}  // namespace trailshot
