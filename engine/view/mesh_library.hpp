#pragma once
// Meshes and textures by name, on the CPU side. Content registers them once at start-up; scene
// objects refer to them by id whether or not anything draws (headless runs never touch the GPU).
// The window's renderer uploads each entry the first time it draws it.

#include "engine/render/mesh_data.hpp"
#include "engine/render/render_types.hpp"
#include "engine/render/texture_gen.hpp"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class MeshLibrary {
public:
    // Adds a mesh, or replaces the one of the same name (keeping its id).
    MeshId AddMesh(std::string name, MeshData mesh);
    MeshId FindMesh(std::string_view name) const;  // invalid id when unknown
    const MeshData* Mesh(MeshId id) const;
    const std::string& MeshName(MeshId id) const;
    std::size_t MeshCount() const { return meshes_.size(); }

    struct TextureEntry {
        std::string name;
        Bitmap image;
        TextureWrap wrap = TextureWrap::Repeat;
        TextureFilter filter = TextureFilter::Linear;
    };
    TextureId AddTexture(std::string name, Bitmap image, TextureWrap wrap = TextureWrap::Repeat,
                         TextureFilter filter = TextureFilter::Linear);
    TextureId FindTexture(std::string_view name) const;
    const TextureEntry* Texture(TextureId id) const;
    std::size_t TextureCount() const { return textures_.size(); }

    // Grows whenever an entry is added or replaced, so an uploader knows to look again.
    std::uint64_t Version() const { return version_; }

private:
    struct MeshEntry {
        std::string name;
        MeshData mesh;
    };
    std::vector<MeshEntry> meshes_;
    std::vector<TextureEntry> textures_;
    // Looked up by string_view without building a string: drawing asks every frame.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>> meshByName_, textureByName_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
