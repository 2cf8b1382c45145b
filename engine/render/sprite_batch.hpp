#pragma once
// Collects textured quads for the screen UI and world texts and draws them in as few calls as
// the texture changes allow, in the order they were added (internal to the renderer).

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace engine {

struct SpriteVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec2 local;   // -0.5..0.5 across the quad, for the radial fill
    glm::vec2 params;  // x: coverage from red (glyphs); y: radial fill amount (>= 1 for none)
};

struct SpriteQuad {
    glm::vec3 corners[4];  // bottom-left, bottom-right, top-right, top-left
    glm::vec4 uvRect{0, 0, 1, 1};  // u at the left, v at the bottom, u at the right, v at the top
    glm::vec4 color{1, 1, 1, 1};
    glm::vec4 localRect{-0.5f, -0.5f, 0.5f, 0.5f};
    bool coverage = false;
    float radialFill = 1;
};

class SpriteBatch {
public:
    SpriteBatch();
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    void SetTexture(GLuint texture);  // flushes when it changes
    void Add(const SpriteQuad& quad);
    // Draws what is queued with the bound sprite program.
    void Flush();
    // Draw calls and triangles since the last ResetCounts.
    int DrawCalls() const { return drawCalls_; }
    long long Triangles() const { return triangles_; }
    void ResetCounts() { drawCalls_ = 0; triangles_ = 0; }

private:
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    std::size_t capacity_ = 0;
    GLuint texture_ = 0;
    std::vector<SpriteVertex> vertices_;
    int drawCalls_ = 0;
    long long triangles_ = 0;
};

}  // namespace engine
