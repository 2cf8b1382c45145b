/*
 * Turns a world into a rendered picture in two steps. Prepare has the world's ViewSystem fill
 * frame_, then swaps each library id in it for a renderer id, uploading on first use. Draw and
 * DrawOffscreen then render that frame, while DrawIcon skips the frame and renders one mesh. Init
 * must succeed before the others are called, since they use renderer_ unchecked.
 */
#include "app/scene_view.hpp"

#include "engine/view/mesh_library.hpp"
#include "engine/view/view_system.hpp"

namespace trailshot {

bool SceneView::Init(std::string& error) {
    renderer_ = engine::Renderer::Create(error);
    return renderer_ != nullptr;
}

// Library id 5 lives in slot 4, so the cache grows to five slots, and the gaps hold invalid ids
// until their own meshes are asked for. A filled slot is returned without looking at the library
// again. The key is the id alone, not the world, so one view belongs with one library.
engine::MeshId SceneView::GpuMesh(engine::World& world, engine::MeshId id) {
    if (!id.Valid()) return {};
    const auto index = id.value - 1;
    if (index < meshes_.size() && meshes_[index].Valid()) return meshes_[index];
    const auto* library = world.GetService<engine::MeshLibrary>();
    const engine::MeshData* mesh = library ? library->Mesh(id) : nullptr;
    if (!mesh) return {};
    if (meshes_.size() <= index) meshes_.resize(index + 1);
    meshes_[index] = renderer_->AddMesh(*mesh, library->MeshName(id));
    return meshes_[index];
}

engine::TextureId SceneView::GpuTexture(engine::World& world, engine::TextureId id) {
    if (!id.Valid()) return {};
    const auto index = id.value - 1;
    if (index < textures_.size() && textures_[index].Valid()) return textures_[index];
    const auto* library = world.GetService<engine::MeshLibrary>();
    const auto* entry = library ? library->Texture(id) : nullptr;
    if (!entry) return {};
    if (textures_.size() <= index) textures_.resize(index + 1);
    textures_[index] = renderer_->AddTexture(entry->image, entry->wrap, entry->filter, entry->name);
    return textures_[index];
}

void SceneView::Prepare(engine::World& world, int width, int height) {
    if (auto* view = world.GetSystem<engine::ViewSystem>()) {
        view->BuildFrame(world, frame_, width, height);
    } else {
        // Without this, the last frame's items would stay, and their renderer ids would be
        // translated again as if they were library ids.
        frame_.Clear();
    }
    // The world speaks in library ids; the renderer in its own.
    for (engine::DrawItem& item : frame_.items) {
        item.mesh = GpuMesh(world, item.mesh);
        item.material.texture = GpuTexture(world, item.material.texture);
    }
    for (engine::UiItem& item : frame_.ui) item.image = GpuTexture(world, item.image);
}

void SceneView::Draw(engine::World& world, int width, int height) {
    Prepare(world, width, height);
    renderer_->Render(frame_, width, height);
}

bool SceneView::DrawOffscreen(engine::World& world, int width, int height, engine::Bitmap& out) {
    Prepare(world, width, height);
    renderer_->RenderOffscreen(frame_, width, height);
    return renderer_->ReadPixels(out);
}

bool SceneView::DrawIcon(engine::World& world, engine::MeshId mesh, const engine::IconView& icon, engine::Bitmap& out) {
    const auto* library = world.GetService<engine::MeshLibrary>();
    const engine::MeshData* data = library ? library->Mesh(mesh) : nullptr;
    // The test on data comes first, so an unknown mesh is neither uploaded nor rendered.
    return data && engine::RenderIcon(*renderer_, GpuMesh(world, mesh), *data, icon, out);
}

}  // namespace trailshot
