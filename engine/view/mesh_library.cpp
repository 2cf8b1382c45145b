/*
 * Keeps meshes and textures in two vectors, each with a map from name to id. An id is the entry's
 * index plus one, so the first mesh added gets 1 and 0 never names an entry. Entries are replaced
 * in place and not erased, which keeps ids valid. Pointers from Mesh and Texture last only until
 * the next add of that kind, since the vector may reallocate.
 */
#include "engine/view/mesh_library.hpp"

namespace engine {

MeshId MeshLibrary::AddMesh(std::string name, MeshData mesh) {
    ++version_;
    if (auto it = meshByName_.find(name); it != meshByName_.end()) {
        meshes_[it->second - 1].mesh = std::move(mesh);
        return MeshId{it->second};
    }
    // The name is copied here because the map insert below still has to move it into its key.
    meshes_.push_back({name, std::move(mesh)});
    const auto id = static_cast<std::uint32_t>(meshes_.size());
    meshByName_.emplace(std::move(name), id);
    return MeshId{id};
}

MeshId MeshLibrary::FindMesh(std::string_view name) const {
    auto it = meshByName_.find(name);
    return it == meshByName_.end() ? MeshId{} : MeshId{it->second};
}

const MeshData* MeshLibrary::Mesh(MeshId id) const {
    return id.value >= 1 && id.value <= meshes_.size() ? &meshes_[id.value - 1].mesh : nullptr;
}

const std::string& MeshLibrary::MeshName(MeshId id) const {
    static const std::string none;
    return id.value >= 1 && id.value <= meshes_.size() ? meshes_[id.value - 1].name : none;
}

TextureId MeshLibrary::AddTexture(std::string name, Bitmap image, TextureWrap wrap, TextureFilter filter) {
    ++version_;
    if (auto it = textureByName_.find(name); it != textureByName_.end()) {
        // Moving the name is fine here, as the map already holds its own key.
        textures_[it->second - 1] = {std::move(name), std::move(image), wrap, filter};
        return TextureId{it->second};
    }
    textures_.push_back({name, std::move(image), wrap, filter});
    const auto id = static_cast<std::uint32_t>(textures_.size());
    textureByName_.emplace(std::move(name), id);
    return TextureId{id};
}

TextureId MeshLibrary::FindTexture(std::string_view name) const {
    auto it = textureByName_.find(name);
    return it == textureByName_.end() ? TextureId{} : TextureId{it->second};
}

const MeshLibrary::TextureEntry* MeshLibrary::Texture(TextureId id) const {
    return id.value >= 1 && id.value <= textures_.size() ? &textures_[id.value - 1] : nullptr;
}

}  // namespace engine
