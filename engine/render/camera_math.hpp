#pragma once
// The one place where our left-handed world meets OpenGL's right-handed clip space: the view
// matrix mirrors z, so a camera looking along +z in our world looks down -z in GL's eye space.
// Nothing else in the engine needs to know.

#include "engine/render/frame_desc.hpp"

#include <glm/mat4x4.hpp>

namespace engine {

glm::mat4 ViewMatrix(const CameraDesc& camera);
glm::mat4 ProjectionMatrix(const CameraDesc& camera, float targetAspect);

// World point to window pixels (origin bottom-left) for a target of the given size; z is the
// depth 0..1, and w < 0 means the point is behind the camera.
glm::vec4 WorldToScreen(const CameraDesc& camera, const glm::vec3& world, int width, int height);

}  // namespace engine
