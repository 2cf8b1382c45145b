#pragma once
// The OpenGL 3.3 renderer behind a plain interface: upload meshes and textures once, then hand it
// a FrameDesc each frame. Needs a current GL context (engine::Window makes one).
//
// Draw order: sky, opaque items (instanced per mesh and material), blob shadows, blended items
// far to near, particles, world texts, screen UI in list order.

#include "engine/render/font_library.hpp"
#include "engine/render/frame_desc.hpp"
#include "engine/render/mesh_data.hpp"
#include "engine/render/render_types.hpp"
#include "engine/render/texture_gen.hpp"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Renderer {
public:
    // Builds the shaders and opens the fonts. Missing fonts are logged and texts are skipped; a
    // shader or context failure returns null with the reason in `error`.
    static std::unique_ptr<Renderer> Create(std::string& error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // An invalid id (and a logged reason naming `name`) when the mesh is malformed.
    MeshId AddMesh(const MeshData& mesh, std::string_view name = "mesh");
    // rgba is width × height × 4 bytes, top row first. Invalid id when the sizes disagree.
    TextureId AddTexture(int width, int height, std::span<const std::uint8_t> rgba, TextureWrap wrap = TextureWrap::Repeat,
                         TextureFilter filter = TextureFilter::Linear, std::string_view name = "texture");
    TextureId AddTexture(const Bitmap& image, TextureWrap wrap = TextureWrap::Repeat,
                         TextureFilter filter = TextureFilter::Linear, std::string_view name = "texture");

    // Draws into the window's framebuffer (drawable size in pixels).
    void Render(const FrameDesc& frame, int width, int height);
    // Draws into an offscreen framebuffer of exactly this size (for screenshots and tests).
    void RenderOffscreen(const FrameDesc& frame, int width, int height);
    // Reads the last rendered frame back as RGBA, top row first. False when nothing was drawn.
    bool ReadPixels(Bitmap& out);

    const RenderStats& Stats() const;  // of the last frame
    FontLibrary* Fonts();              // null when the fonts are missing

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
