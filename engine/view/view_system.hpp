#pragma once
// Keeps the live looks of a world and turns them into the renderer's frame description.
// Only worlds that are drawn have one; without it the look components cost nothing.

#include "engine/core/system.hpp"
#include "engine/render/frame_desc.hpp"
#include "engine/view/view_components.hpp"

#include <functional>
#include <vector>

namespace engine {

class World;

class ViewSystem final : public System {
public:
    // Fills `frame` (cleared first) with the scene as the main camera sees it.
    void BuildFrame(World& world, FrameDesc& frame, int width, int height);
    // Extra producers (screen UI, particles, world texts) that add to the frame after the scene.
    void AddProducer(std::function<void(World&, FrameDesc&)> producer) { producers_.push_back(std::move(producer)); }

    void AfterUpdate(World& world) override;  // scrolls textures

    void Add(MeshRenderer* r) { meshes_.push_back(r); }
    void Remove(MeshRenderer* r) { std::erase(meshes_, r); }
    void Add(BlobShadowCaster* s) { shadows_.push_back(s); }
    void Remove(BlobShadowCaster* s) { std::erase(shadows_, s); }
    void Add(DirectionalLight* l) { lights_.push_back(l); }
    void Remove(DirectionalLight* l) { std::erase(lights_, l); }
    void Add(Atmosphere* a) { atmospheres_.push_back(a); }
    void Remove(Atmosphere* a) { std::erase(atmospheres_, a); }
    std::size_t MeshCount() const { return meshes_.size(); }

private:
    std::vector<MeshRenderer*> meshes_;
    std::vector<BlobShadowCaster*> shadows_;
    std::vector<DirectionalLight*> lights_;   // the first live one lights the scene
    std::vector<Atmosphere*> atmospheres_;    // the first live one sets sky and fog
    std::vector<std::function<void(World&, FrameDesc&)>> producers_;
};

}  // namespace engine
