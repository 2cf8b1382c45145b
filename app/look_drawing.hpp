#pragma once
// Draws the game's Look components: each names a model of the mesh library and a colour. Models
// that need a texture, a scroll, a glow or blending get it here, so game rules never deal with
// drawing. Items of one model share one material, so the renderer draws them instanced.

#include "engine/core/world.hpp"
#include "engine/render/frame_desc.hpp"
#include "engine/view/mesh_library.hpp"
#include "game/run/look.hpp"

#include <string>
#include <vector>

namespace trailshot {

class LookDrawing {
public:
    // Registers the list of live looks with the world; do it before the scene is built.
    LookDrawing(engine::World& world, const engine::MeshLibrary& library);
    void AddTo(engine::World& world, engine::FrameDesc& frame);

private:
    struct Style {
        engine::TextureId texture{};
        engine::Vec2 uvScale{1, 1};
        engine::Vec2 scroll{0, 0};  // uv per second
        float metresPerTile = 0;    // > 0: the texture repeats along the item's z every this many metres
        bool blend = false;
        float emissive = 0;
        float shadow = 0;  // blob shadow radius; 0 for none
    };
    void Draw(const Look& look, engine::FrameDesc& frame);
    const Style& StyleOf(engine::MeshId mesh);
    engine::MeshId MeshOf(const std::string& name);

    const engine::MeshLibrary& library_;
    LiveLooks live_;
    std::vector<Style> styles_;  // by mesh id - 1, filled once per mesh
    std::vector<bool> styled_;
    std::vector<std::string> unknown_;  // model names already reported missing
    double time_ = 0;
};

}  // namespace trailshot
