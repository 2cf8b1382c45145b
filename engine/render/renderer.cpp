/*
 * Owns the GPU state behind the renderer's public interface and runs a frame: one shared Draw
 * clears the bound framebuffer, lets the scene pass draw the 3D part, then lays world texts and UI
 * over it. On-screen and offscreen rendering differ in which framebuffer they bind before that
 * call. Draw records its target and clamped size, and ReadPixels later uses them to fetch the
 * image. Uploads go to GpuResources, with failures logged and an invalid id returned.
 */
#include "engine/render/renderer.hpp"

#include "engine/render/gpu_resources.hpp"
#include "engine/render/overlay_pass.hpp"
#include "engine/render/scene_pass.hpp"
#include "engine/util/log.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A colour + depth framebuffer of one fixed size, rebuilt when the size changes.
class OffscreenTarget {
public:
    ~OffscreenTarget() { Release(); }

    // Leaves the target bound and ready to draw, or returns false with framebuffer 0 bound. A
    // repeated call at the same size only binds; a failed build resets the names to 0, so the next
    // call tries again.
    bool Bind(int width, int height) {
        if (framebuffer_ == 0 || width != width_ || height != height_) {
            Release();
            width_ = width;
            height_ = height;
            glGenFramebuffers(1, &framebuffer_);
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
            glGenRenderbuffers(1, &color_);
            glBindRenderbuffer(GL_RENDERBUFFER, color_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
            glGenRenderbuffers(1, &depth_);
            glBindRenderbuffer(GL_RENDERBUFFER, depth_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                Log::Error("render: offscreen framebuffer {} × {} is incomplete", width, height);
                Release();
                return false;
            }
        }
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        return true;
    }

    GLuint Framebuffer() const { return framebuffer_; }

private:
    void Release() {
        if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
        if (color_ != 0) glDeleteRenderbuffers(1, &color_);
        if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
        framebuffer_ = color_ = depth_ = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace

// Members are destroyed in reverse order, so the overlay goes before the resources and fonts it
// points to. The GL context must still be current then.
struct Renderer::Impl {
    std::unique_ptr<FontLibrary> fonts;
    ScenePass scene;
    std::unique_ptr<GpuResources> resources;
    std::unique_ptr<OverlayPass> overlay;
    OffscreenTarget offscreen;
    RenderStats stats;
    GLuint lastFramebuffer = 0;
    int lastWidth = 0, lastHeight = 0;
    bool drawn = false;

    void Draw(const FrameDesc& frame, GLuint framebuffer, int width, int height);
};

std::unique_ptr<Renderer> Renderer::Create(std::string& error) {
    if (epoxy_gl_version() < 33) {
        error = "render: needs a current OpenGL 3.3 context";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    std::string fontError;
    impl->fonts = FontLibrary::Create(fontError);
    if (impl->fonts == nullptr) Log::Error("render: texts will not be drawn: {}", fontError);
    if (!impl->scene.Build(error)) return nullptr;
    // Has to come after scene.Build, which creates the instance buffer; before it the name would
    // be 0.
    impl->resources = std::make_unique<GpuResources>(impl->scene.InstanceBuffer());
    // The overlay's callback keeps this raw pointer. It stays good when impl is moved, because the
    // GpuResources object itself stays put on the heap.
    GpuResources* resources = impl->resources.get();
    impl->overlay = std::make_unique<OverlayPass>(impl->fonts.get(), resources->White(),
                                                  [resources](TextureId id) { return resources->Texture(id); });
    if (!impl->overlay->Build(error)) return nullptr;
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Renderer::~Renderer() = default;

MeshId Renderer::AddMesh(const MeshData& mesh, std::string_view name) {
    std::string error;
    const MeshId id = impl_->resources->AddMesh(mesh, error);
    if (!id.Valid()) Log::Error("render: mesh '{}' not added: {}", name, error);
    return id;
}

TextureId Renderer::AddTexture(int width, int height, std::span<const std::uint8_t> rgba, TextureWrap wrap,
                               TextureFilter filter, std::string_view name) {
    std::string error;
    const TextureId id = impl_->resources->AddTexture(width, height, rgba, wrap, filter, error);
    if (!id.Valid()) Log::Error("render: texture '{}' not added: {}", name, error);
    return id;
}

TextureId Renderer::AddTexture(const Bitmap& image, TextureWrap wrap, TextureFilter filter, std::string_view name) {
    return AddTexture(image.width, image.height, image.rgba, wrap, filter, name);
}

// Expects `framebuffer` to be bound already; the argument is only remembered for ReadPixels. Sizes
// below 1 become 1, which keeps the aspect ratio and the readback size usable.
void Renderer::Impl::Draw(const FrameDesc& frame, GLuint framebuffer, int width, int height) {
    stats = RenderStats{};
    width = std::max(width, 1);
    height = std::max(height, 1);
    glViewport(0, 0, width, height);
    // glClear obeys both the scissor box and the depth mask, so a leftover clip rect or disabled
    // depth writes would keep parts of the old frame.
    glDisable(GL_SCISSOR_TEST);
    if (frame.transparent) glClearColor(0, 0, 0, 0);
    else glClearColor(frame.sky.horizon.r, frame.sky.horizon.g, frame.sky.horizon.b, 1);
    glClearDepth(1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Our front faces wind clockwise on screen once the view has mirrored z.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    const SceneView view = MakeSceneView(frame.camera, width, height);
    scene.Draw(frame, view, *resources, stats);

    SpriteBatch& sprites = overlay->Batch();
    sprites.ResetCounts();
    glEnable(GL_BLEND);
    // Alpha has its own factors so a transparent frame gets the right coverage: a half-opaque quad
    // over alpha 0 gives 0.5 + 0 × 0.5 = 0.5, where SRC_ALPHA would give 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    // World texts are tested against depth so opaque items hide them, but they write none, so one
    // text does not cut holes in another.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    OverlayPass::TextView textView{view.viewProj, view.position, view.forward, view.right, view.up,
                                   static_cast<float>(height) / (2 * std::tan(glm::radians(frame.camera.fovYDegrees) * 0.5f))};
    overlay->DrawWorldTexts(frame.worldTexts, textView);
    glDisable(GL_DEPTH_TEST);
    overlay->DrawUi(frame.ui, width, height);
    stats.drawCalls += sprites.DrawCalls();
    stats.triangles += sprites.Triangles();

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    lastFramebuffer = framebuffer;
    lastWidth = width;
    lastHeight = height;
    drawn = true;
}

void Renderer::Render(const FrameDesc& frame, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    impl_->Draw(frame, 0, width, height);
}

void Renderer::RenderOffscreen(const FrameDesc& frame, int width, int height) {
    // Clamped before Bind as well as in Draw, so the framebuffer has the same size that is drawn
    // and read back.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!impl_->offscreen.Bind(width, height)) return;
    impl_->Draw(frame, impl_->offscreen.Framebuffer(), width, height);
}

bool Renderer::ReadPixels(Bitmap& out) {
    if (!impl_->drawn) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->lastFramebuffer);
    out.width = impl_->lastWidth;
    out.height = impl_->lastHeight;
    // Bytes per row, also the unit of the flip below: at height 5, rows 0 and 4, then 1 and 3,
    // trade places and row 2 stays.
    const std::size_t row = static_cast<std::size_t>(out.width) * 4;
    out.rgba.resize(row * static_cast<std::size_t>(out.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Only the default framebuffer has a back buffer; an offscreen target reads from its colour
    // attachment, and GL_BACK would be an error there.
    if (impl_->lastFramebuffer == 0) glReadBuffer(GL_BACK);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    // GL reads bottom row first; images here are top row first.
    for (int y = 0; y < out.height / 2; ++y)
        std::swap_ranges(out.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row),
                         out.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y + 1) * row),
                         out.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(out.height - 1 - y) * row));
    return true;
}

const RenderStats& Renderer::Stats() const { return impl_->stats; }

FontLibrary* Renderer::Fonts() { return impl_->fonts.get(); }

}  // namespace engine
