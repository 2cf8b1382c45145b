#pragma once
// What an object looks like: a mesh from the library with a material, a blob shadow, and the
// scene's directional light. Plain data: copies of templates carry their looks with them.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/render/render_types.hpp"

namespace engine {

class MeshRenderer : public ComponentOf<MeshRenderer> {
public:
    MeshId mesh{};
    Material material{};
    // Texture scroll in uv units per second (the orange slope's arrows, the water).
    Vec2 uvScrollSpeed{0, 0};

    void OnEnable() override;
    void OnDisable() override;
};

// A soft dark disc on the ground below the object.
class BlobShadowCaster : public ComponentOf<BlobShadowCaster> {
public:
    float radius = 0.6f;
    float groundY = 0;  // height of the ground the shadow falls on; the object's y minus `drop` when dropToObject
    bool followObjectHeight = true;
    float drop = 0;

    void OnEnable() override;
    void OnDisable() override;
};

// The directional light: it shines along its object's forward (+z).
class DirectionalLight : public ComponentOf<DirectionalLight> {
public:
    Color color{1.0f, 0.97f, 0.9f, 1};
    float intensity = 1;
    Color ambient{0.55f, 0.6f, 0.7f, 1};

    void OnEnable() override;
    void OnDisable() override;
};

// Sky and fog of the scene (one per scene; the first live one is used).
class Atmosphere : public ComponentOf<Atmosphere> {
public:
    Color skyTop{0.32f, 0.62f, 0.98f, 1};
    Color skyHorizon{0.78f, 0.9f, 1.0f, 1};
    Color fog{0.78f, 0.9f, 1.0f, 1};
    float fogStart = 60;
    float fogEnd = 220;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
