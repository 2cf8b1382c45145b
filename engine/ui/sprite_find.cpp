/*
 * Looks a texture up by name in the world's MeshLibrary and wraps it as a Sprite, leaving uvRect
 * at its default.
 */
#include "engine/ui/sprite_find.hpp"

#include "engine/core/world.hpp"
#include "engine/view/mesh_library.hpp"

namespace engine {

Sprite FindSprite(const World& world, std::string_view name) {
    Sprite sprite;
    sprite.name = std::string(name);
    const auto* library = world.GetService<MeshLibrary>();
    const TextureId id = library ? library->FindTexture(name) : TextureId{};
    const MeshLibrary::TextureEntry* entry = library ? library->Texture(id) : nullptr;
    // A null entry covers both a missing library and a failed lookup.
    if (!entry) return sprite;
    sprite.texture = id;
    sprite.size = {static_cast<float>(entry->image.width), static_cast<float>(entry->image.height)};
    return sprite;
}

}  // namespace engine
