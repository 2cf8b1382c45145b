#pragma once
// Groups a frame's 3D items into instanced draws: opaque items sorted by mesh and material (one
// draw per group), blended items sorted far to near with neighbours merged when they share both.
// Pure CPU work; the buffers are reused so a warm frame does not allocate.

#include "engine/render/frame_desc.hpp"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

struct InstanceData {
    glm::mat4 world;
    glm::vec4 color;
};

struct DrawBatch {
    MeshId mesh;
    Material material;  // colour is per instance
    int firstInstance = 0;
    int instanceCount = 0;
};

// True when two materials can share one instanced draw (everything but the colour matches).
bool SameBatchKey(const Material& a, const Material& b);

class DrawBatcher {
public:
    // Items whose mesh id is not in 1..meshCount are skipped and counted.
    void Build(std::span<const DrawItem> items, std::uint32_t meshCount, const glm::vec3& cameraPosition,
               const glm::vec3& cameraForward);

    std::span<const InstanceData> Instances() const { return instances_; }
    std::span<const DrawBatch> Opaque() const { return std::span(batches_).first(opaqueCount_); }
    std::span<const DrawBatch> Blended() const { return std::span(batches_).subspan(opaqueCount_); }
    int Skipped() const { return skipped_; }

private:
    std::vector<std::uint32_t> order_;
    std::vector<float> depth_;
    std::vector<InstanceData> instances_;
    std::vector<DrawBatch> batches_;
    std::size_t opaqueCount_ = 0;
    int skipped_ = 0;
};

}  // namespace engine
