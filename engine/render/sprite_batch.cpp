/*
 * Queues quads as plain triangles on the CPU and draws them in one call when the texture changes
 * or a flush is asked for. Because drawing is delayed, a quad gets the GL state at flush time, so
 * flush before changing the program, scissor box or depth state, and after the last Add.
 */
#include "engine/render/sprite_batch.hpp"

#include <cstddef>

namespace engine {

SpriteBatch::SpriteBatch() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
    const auto attribute = [&](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(SpriteVertex, position));
    attribute(1, 2, offsetof(SpriteVertex, uv));
    attribute(2, 4, offsetof(SpriteVertex, color));
    attribute(3, 2, offsetof(SpriteVertex, local));
    attribute(4, 2, offsetof(SpriteVertex, params));
    glBindVertexArray(0);
    vertices_.reserve(6 * 256);
}

SpriteBatch::~SpriteBatch() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void SpriteBatch::SetTexture(GLuint texture) {
    if (texture == texture_) return;
    // Must run while texture_ still names the texture the queued quads were added with.
    Flush();
    texture_ = texture;
}

void SpriteBatch::Add(const SpriteQuad& q) {
    const glm::vec2 params(q.coverage ? 1.0f : 0.0f, q.radialFill);
    const auto vertex = [&](int corner) {
        // Corners run anticlockwise from bottom-left, so corner 2 takes u from z and v from w,
        // while corner 3 takes u from x and v from w.
        const bool right = corner == 1 || corner == 2;
        const bool top = corner >= 2;
        return SpriteVertex{q.corners[corner], {right ? q.uvRect.z : q.uvRect.x, top ? q.uvRect.w : q.uvRect.y}, q.color,
                            {right ? q.localRect.z : q.localRect.x, top ? q.localRect.w : q.localRect.y}, params};
    };
    // Two triangles that share the diagonal from corner 0 to corner 2.
    for (int corner : {0, 1, 2, 0, 2, 3}) vertices_.push_back(vertex(corner));
}

void SpriteBatch::Flush() {
    if (vertices_.empty()) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t bytes = vertices_.size() * sizeof(SpriteVertex);
    // A larger buffer is made at twice the need, so slowly growing batches do not reallocate each
    // time.
    if (bytes > capacity_) {
        capacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++drawCalls_;
    triangles_ += static_cast<long long>(vertices_.size() / 3);
    // Empties the queue but keeps its memory for the next batch.
    vertices_.clear();
}

}  // namespace engine
