#include "app/look_drawing.hpp"

#include "content/models/models.hpp"
#include "engine/util/log.hpp"
#include "game/gameplay/look.hpp"

namespace trailshot {

LookDrawing::LookDrawing(const engine::MeshLibrary& library) : library_(library) {
    road_.texture = library.FindTexture(models::kTexRoad);
    arrows_.texture = library.FindTexture(models::kTexSlopeArrows);
    arrows_.scroll = {0, 1.2f};
    water_.texture = library.FindTexture(models::kTexWater);
    water_.uvScale = {4, 4};
    water_.scroll = {0.02f, 0.03f};
    translucent_.blend = true;
    runner_.shadow = 0.7f;
}

LookDrawing::Style LookDrawing::StyleOf(std::string_view mesh) const {
    if (mesh == models::kRoadSurface) return road_;
    if (mesh == models::kSlopeOrangeArrows) return arrows_;
    if (mesh == models::kWaterPlane) return water_;
    if (mesh == models::kRunner) return runner_;
    if (mesh == models::kGatePanelPositive || mesh == models::kGatePanelPositiveBlue ||
        mesh == models::kGatePanelNegative || mesh == models::kGlassPane)
        return translucent_;
    return {};
}

void LookDrawing::Walk(engine::World& world, const engine::Object& o, engine::FrameDesc& frame) {
    if (!o.ActiveInHierarchy()) return;
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
        const auto* look = dynamic_cast<const Look*>(o.ComponentAt(i));
        if (!look || !look->IsLive() || look->mesh.empty()) continue;
        const engine::MeshId mesh = library_.FindMesh(look->mesh);
        if (!mesh.Valid()) continue;
        const Style style = StyleOf(look->mesh);
        engine::Material material;
        material.color = look->color.ToVec4();
        material.texture = style.texture;
        material.uvScale = style.uvScale;
        material.uvOffset = style.scroll * static_cast<float>(time_);
        material.uvOffset -= glm::floor(material.uvOffset);
        material.blend = style.blend || look->color.a < 0.999f;
        material.emissive = style.emissive;
        frame.items.push_back({mesh, o.LocalToWorld(), material});
        if (style.shadow > 0) {
            engine::Vec3 p = o.Position();
            p.y += 0.02f;
            frame.shadows.push_back({p, style.shadow});
        }
    }
    for (std::size_t i = 0; i < o.ChildCount(); ++i) Walk(world, *o.Child(i), frame);
}

void LookDrawing::AddTo(engine::World& world, engine::FrameDesc& frame) {
    time_ = world.GetTime().GameTime();
    for (std::size_t i = 0; i < world.RootCount(); ++i) Walk(world, *world.Root(i), frame);
}

}  // namespace trailshot
