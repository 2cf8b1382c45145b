/*
 * Builds the view and projection matrices from a camera description and uses both to place a world
 * point on the screen.
 */
#include "engine/render/camera_math.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 ViewMatrix(const CameraDesc& camera) {
    // The conjugate is the inverse rotation only for a unit quaternion, hence the normalize. The
    // translation applies first, then the rotation.
    const glm::mat4 toCamera = glm::mat4_cast(glm::conjugate(glm::normalize(camera.rotation))) *
                               glm::translate(glm::mat4(1), -camera.position);
    const glm::mat4 mirrorZ = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1));
    return mirrorZ * toCamera;
}

glm::mat4 ProjectionMatrix(const CameraDesc& camera, float targetAspect) {
    // The camera's own aspect wins over the target's. Unusable planes are replaced so that far
    // stays beyond near: 0 and 0 become 0.01 and 1.01.
    const float aspect = camera.aspect > 0 ? camera.aspect : (targetAspect > 0 ? targetAspect : 1);
    const float nearPlane = camera.nearPlane > 0 ? camera.nearPlane : 0.01f;
    const float farPlane = camera.farPlane > nearPlane ? camera.farPlane : nearPlane + 1;
    return glm::perspective(glm::radians(camera.fovYDegrees), aspect, nearPlane, farPlane);
}

glm::vec4 WorldToScreen(const CameraDesc& camera, const glm::vec3& world, int width, int height) {
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
    const glm::vec4 clip = ProjectionMatrix(camera, aspect) * ViewMatrix(camera) * glm::vec4(world, 1);
    // Avoids dividing by zero; the negative w makes the point read as behind the camera.
    if (clip.w == 0) return {0, 0, 0, -1};
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(width), (ndc.y * 0.5f + 0.5f) * static_cast<float>(height),
            ndc.z * 0.5f + 0.5f, clip.w};
}

}  // namespace engine
