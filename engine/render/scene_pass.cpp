/*
 * Draws the 3D part of a frame and derives the view data it needs from the camera. Build must
 * succeed first; it compiles the four programs and creates the buffers. Draw then batches the
 * items, uploads their instances in one go, and draws in an order set by blending: sky, opaque
 * items that fill the depth buffer, then shadows, blended items and particles that only test
 * against it. Shadows and particles share one billboard vector and vertex buffer, refilled for
 * each of the two.
 */
#include "engine/render/scene_pass.hpp"

#include "engine/render/camera_math.hpp"
#include "engine/render/gl_shaders.hpp"

#include <glm/gtc/type_ptr.hpp>

#include <cstddef>

namespace engine {

// The rotation is normalized so that forward, right and up come out as unit vectors; with no
// rotation they are +z, +x and +y. A zero height uses aspect 1 instead of dividing by it.
SceneView MakeSceneView(const CameraDesc& camera, int width, int height) {
    SceneView v;
    v.view = ViewMatrix(camera);
    v.projection = ProjectionMatrix(camera, height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1);
    v.viewProj = v.projection * v.view;
    v.position = camera.position;
    const glm::quat q = glm::normalize(camera.rotation);
    v.forward = q * glm::vec3(0, 0, 1);
    v.right = q * glm::vec3(1, 0, 0);
    v.up = q * glm::vec3(0, 1, 0);
    return v;
}

ScenePass::ScenePass() = default;

// GL ignores names that are still 0, so this also works after a failed Build.
ScenePass::~ScenePass() {
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &cornerBuffer_);
    glDeleteBuffers(1, &billboardBuffer_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &billboardVao_);
}

bool ScenePass::Build(std::string& error) {
    if (!mesh_.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error) ||
        !sky_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error) ||
        !blob_.Build("blob shadow", shaders::kBlobVertex, shaders::kBlobFragment, error) ||
        !particle_.Build("particle", shaders::kParticleVertex, shaders::kParticleFragment, error))
        return false;
    // Filled by position, so this list must follow the member order of MeshUniforms; a swapped
    // pair would still compile and set the wrong uniforms.
    meshU_ = {mesh_.Uniform("uViewProj"),      mesh_.Uniform("uUvScale"),   mesh_.Uniform("uUvOffset"),
              mesh_.Uniform("uLightDirection"), mesh_.Uniform("uLightColor"), mesh_.Uniform("uAmbient"),
              mesh_.Uniform("uEmissive"),      mesh_.Uniform("uUnlit"),     mesh_.Uniform("uCameraPosition"),
              mesh_.Uniform("uFogColor"),      mesh_.Uniform("uFogRange")};
    // glUniform1i writes to the program in use and the value stays with that program, so pointing
    // the sampler at unit 0 once is enough.
    mesh_.Use();
    glUniform1i(mesh_.Uniform("uTexture"), 0);

    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &emptyVao_);

    // Billboards: a unit quad of corners plus per-instance centre, size and colour.
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &billboardVao_);
    glGenBuffers(1, &cornerBuffer_);
    glGenBuffers(1, &billboardBuffer_);
    glBindVertexArray(billboardVao_);
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Each attribute pointer remembers the buffer bound when it is set, so this bind must come
    // between attribute 0 and the per-instance attributes. Later growth keeps the buffer name, so
    // the vertex array stays valid.
    glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer_);
    glBufferData(GL_ARRAY_BUFFER, 64 * sizeof(Billboard), nullptr, GL_DYNAMIC_DRAW);
    billboardCapacity_ = 64;
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard), reinterpret_cast<const void*>(offsetof(Billboard, centreSize)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard), reinterpret_cast<const void*>(offsetof(Billboard, color)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    return true;
}

void ScenePass::DrawSky(const FrameDesc& frame, const SceneView& view, RenderStats& stats) {
    // Depth is neither tested nor written, so whatever is drawn next covers the sky however far
    // away it is.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    sky_.Use();
    const glm::mat4 inverse = glm::inverse(view.viewProj);
    glUniformMatrix4fv(sky_.Uniform("uInverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(sky_.Uniform("uCameraPosition"), 1, glm::value_ptr(view.position));
    glUniform3fv(sky_.Uniform("uTop"), 1, glm::value_ptr(frame.sky.top));
    glUniform3fv(sky_.Uniform("uHorizon"), 1, glm::value_ptr(frame.sky.horizon));
    // A core profile draw needs a vertex array even without attributes; the shader has to derive
    // the three corners from the vertex index.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stats.drawCalls++;
    stats.triangles++;
}

// Needs the mesh program in use with its per-frame uniforms set, and the instances uploaded.
// Leaves face culling as the last batch wanted it, so callers must reset it.
void ScenePass::DrawBatches(std::span<const DrawBatch> batches, const GpuResources& resources, RenderStats& stats) {
    for (const DrawBatch& batch : batches) {
        const Material& m = batch.material;
        if (m.doubleSided) glDisable(GL_CULL_FACE);
        else glEnable(GL_CULL_FACE);
        glUniform2fv(meshU_.uvScale, 1, glm::value_ptr(m.uvScale));
        glUniform2fv(meshU_.uvOffset, 1, glm::value_ptr(m.uvOffset));
        glUniform1f(meshU_.emissive, m.emissive);
        glUniform1i(meshU_.unlit, m.unlit ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, resources.Texture(m.texture));
        const GpuMesh& mesh = resources.Mesh(batch.mesh);
        // The draw call has no first-instance argument, so the batch's start in the shared
        // instance buffer is passed here.
        resources.BindInstances(mesh, batch.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, batch.instanceCount);
        stats.drawCalls++;
        // For example, 36 indices drawn for 10 instances count as 12 × 10 = 120 triangles.
        stats.triangles += static_cast<long long>(mesh.indexCount / 3) * batch.instanceCount;
        stats.instances += batch.instanceCount;
    }
}

// Uploads billboards_ and draws it with whatever program is current, so the caller must call Use
// and set the uniforms first.
void ScenePass::DrawBillboards(GlProgram& program, RenderStats& stats) {
    if (billboards_.empty()) return;
    (void)program;
    glBindVertexArray(billboardVao_);
    glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer_);
    // Growing to twice the need avoids reallocating on small increases: 100 billboards exceed the
    // first 64 and make room for 200. The old contents are lost, but the upload below replaces
    // them.
    if (billboards_.size() > billboardCapacity_) {
        billboardCapacity_ = billboards_.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(billboardCapacity_ * sizeof(Billboard)), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(billboards_.size() * sizeof(Billboard)), billboards_.data());
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(billboards_.size()));
    stats.drawCalls++;
    stats.triangles += 2 * static_cast<long long>(billboards_.size());
}

void ScenePass::Draw(const FrameDesc& frame, const SceneView& view, const GpuResources& resources, RenderStats& stats) {
    if (!frame.transparent) DrawSky(frame, view, stats);

    batcher_.Build(frame.items, resources.MeshCount(), view.position, view.forward);
    stats.skippedItems = batcher_.Skipped();
    // Opaque and blended batches both index into this one array, so it is uploaded whole before
    // either is drawn.
    const auto instances = batcher_.Instances();
    if (!instances.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        const std::size_t bytes = instances.size_bytes();
        if (bytes > instanceCapacity_) {
            instanceCapacity_ = bytes * 2;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
    }

    mesh_.Use();
    glUniformMatrix4fv(meshU_.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
    glUniform3fv(meshU_.lightDirection, 1, glm::value_ptr(frame.light.direction));
    glUniform3fv(meshU_.lightColor, 1, glm::value_ptr(frame.light.color));
    glUniform3fv(meshU_.ambient, 1, glm::value_ptr(frame.light.ambient));
    glUniform3fv(meshU_.cameraPosition, 1, glm::value_ptr(view.position));
    glUniform3fv(meshU_.fogColor, 1, glm::value_ptr(frame.fog.color));
    glUniform2f(meshU_.fogRange, frame.fog.start, frame.fog.end);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    DrawBatches(batcher_.Opaque(), resources, stats);

    // Everything after this blends and leaves the depth buffer alone.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);

    if (!frame.shadows.empty()) {
        billboards_.clear();
        for (const BlobShadow& s : frame.shadows) billboards_.push_back({glm::vec4(s.position, s.radius), glm::vec4(0)});
        blob_.Use();
        glUniformMatrix4fv(blob_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProj));
        glUniform1f(blob_.Uniform("uStrength"), 0.35f);
        // Pulls the shadows slightly towards the camera in depth; one lying level with the ground
        // would otherwise fail or flicker under GL_LESS.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1, -1);
        DrawBillboards(blob_, stats);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    if (!batcher_.Blended().empty()) {
        // The shadow program may be current by now. The mesh uniforms set above persist in their
        // program and need no repeat.
        mesh_.Use();
        DrawBatches(batcher_.Blended(), resources, stats);
        // The last batch may have left culling on, and the particles are drawn without it.
        glDisable(GL_CULL_FACE);
    }

    if (!frame.particles.empty()) {
        billboards_.clear();
        for (const Particle& p : frame.particles) billboards_.push_back({glm::vec4(p.position, p.size), p.color});
        particle_.Use();
        glUniformMatrix4fv(particle_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProj));
        glUniform3fv(particle_.Uniform("uCameraRight"), 1, glm::value_ptr(view.right));
        glUniform3fv(particle_.Uniform("uCameraUp"), 1, glm::value_ptr(view.up));
        DrawBillboards(particle_, stats);
    }
    glBindVertexArray(0);
}

}  // namespace engine
