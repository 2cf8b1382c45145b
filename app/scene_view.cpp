#include "app/scene_view.hpp"

#include "engine/core/camera.hpp"

#include <epoxy/gl.h>

namespace trailshot {

bool SceneView::Init(std::string&) { return true; }

void SceneView::Draw(engine::World& world, int width, int height) {
    engine::Color sky{0.55f, 0.8f, 1.0f, 1};
    if (const engine::Camera* camera = engine::Camera::Main(world)) sky = camera->background;
    glViewport(0, 0, width, height);
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace trailshot
