/*
 * Declares the shader sources as extern pointers, so the text is defined in one place; each Vertex
 * source links with the Fragment source sharing its prefix.
 */
#pragma once
// GLSL 3.30 sources of the renderer's programs.

namespace engine::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kBlobVertex;
extern const char* const kBlobFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

}  // namespace engine::shaders
