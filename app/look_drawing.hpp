#pragma once
// Draws the game's Look components: each names a model of the mesh library and a colour. Models
// that need a texture, a scroll or blending get it here, so game rules never deal with drawing.

#include "engine/core/world.hpp"
#include "engine/render/frame_desc.hpp"
#include "engine/view/mesh_library.hpp"

namespace trailshot {

class LookDrawing {
public:
    explicit LookDrawing(const engine::MeshLibrary& library);
    void AddTo(engine::World& world, engine::FrameDesc& frame);

private:
    struct Style {
        engine::TextureId texture{};
        engine::Vec2 uvScale{1, 1};
        engine::Vec2 scroll{0, 0};  // uv per second
        bool blend = false;
        float emissive = 0;
        float shadow = 0;  // blob shadow radius; 0 for none
    };
    void Walk(engine::World& world, const engine::Object& object, engine::FrameDesc& frame);
    Style StyleOf(std::string_view mesh) const;

    const engine::MeshLibrary& library_;
    Style road_, arrows_, water_, translucent_, runner_;
    double time_ = 0;
};

}  // namespace trailshot
