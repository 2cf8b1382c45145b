#pragma once
// Draws a world with the OpenGL renderer: builds the frame from the world's looks, uploads the
// library's meshes and textures the first time they are needed, and renders to the window or to
// an offscreen image.

#include "engine/core/world.hpp"
#include "engine/render/frame_desc.hpp"
#include "engine/render/icon_render.hpp"
#include "engine/render/renderer.hpp"

#include <memory>
#include <string>
#include <vector>

namespace trailshot {

class SceneView {
public:
    bool Init(std::string& error);  // needs a current GL context
    void Draw(engine::World& world, int width, int height);
    bool DrawOffscreen(engine::World& world, int width, int height, engine::Bitmap& out);
    // A picture of the library's mesh `mesh` alone (for screen icons); false when it is unknown.
    bool DrawIcon(engine::World& world, engine::MeshId mesh, const engine::IconView& icon, engine::Bitmap& out);
    const engine::RenderStats& Stats() const { return renderer_->Stats(); }

private:
    void Prepare(engine::World& world, int width, int height);
    engine::MeshId GpuMesh(engine::World& world, engine::MeshId id);
    engine::TextureId GpuTexture(engine::World& world, engine::TextureId id);

    std::unique_ptr<engine::Renderer> renderer_;
    engine::FrameDesc frame_;
    std::vector<engine::MeshId> meshes_;       // library id - 1 -> renderer id
    std::vector<engine::TextureId> textures_;  // library id - 1 -> renderer id
};

}  // namespace trailshot
