/*
 * Declares the pass that draws a frame's 3D content, and the view data derived from its camera.
 * Call Build once before Draw; the GPU buffers belong to the pass, so it cannot be copied.
 */
#pragma once
// The 3D part of a frame (internal to the renderer): sky, instanced items, blob shadows,
// blended items and particles.

#include "engine/render/draw_batcher.hpp"
#include "engine/render/frame_desc.hpp"
#include "engine/render/gl_program.hpp"
#include "engine/render/gpu_resources.hpp"

#include <glm/mat4x4.hpp>

#include <vector>

namespace engine {

struct SceneView {
    glm::mat4 view;
    glm::mat4 projection;
    glm::mat4 viewProj;
    glm::vec3 position;
    glm::vec3 forward, right, up;  // our world
};

SceneView MakeSceneView(const CameraDesc& camera, int width, int height);

class ScenePass {
public:
    ScenePass();
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    bool Build(std::string& error);
    // 0 until Build has created the buffer; the name stays the same when Draw enlarges it.
    GLuint InstanceBuffer() const { return instanceBuffer_; }
    void Draw(const FrameDesc& frame, const SceneView& view, const GpuResources& resources, RenderStats& stats);

private:
    struct Billboard {
        // Centre in xyz and size in w: a shadow's radius or a particle's size.
        glm::vec4 centreSize;
        glm::vec4 color;
    };

    void DrawSky(const FrameDesc& frame, const SceneView& view, RenderStats& stats);
    void DrawBatches(std::span<const DrawBatch> batches, const GpuResources& resources, RenderStats& stats);
    void DrawBillboards(GlProgram& program, RenderStats& stats);

    GlProgram mesh_, sky_, blob_, particle_;
    struct MeshUniforms {
        GLint viewProj, uvScale, uvOffset, lightDirection, lightColor, ambient, emissive, unlit, cameraPosition, fogColor, fogRange;
    } meshU_{};
    GLuint instanceBuffer_ = 0;
    // In bytes, unlike billboardCapacity_, which counts billboards.
    std::size_t instanceCapacity_ = 0;
    GLuint emptyVao_ = 0;
    GLuint billboardVao_ = 0, cornerBuffer_ = 0, billboardBuffer_ = 0;
    std::size_t billboardCapacity_ = 0;
    DrawBatcher batcher_;
    // Refilled for shadows and then for particles; keeps its memory between frames.
    std::vector<Billboard> billboards_;
};

}  // namespace engine
