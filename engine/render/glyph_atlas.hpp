#pragma once
// One font style at one pixel size packed into a single-channel texture, filled glyph by glyph
// the first time each is drawn (internal to the renderer).

#include "engine/render/font_library.hpp"

#include <epoxy/gl.h>
#include <glm/vec4.hpp>

#include <unordered_map>

namespace engine {

struct AtlasGlyph {
    glm::vec4 uvRect{0, 0, 0, 0};  // u left, v bottom, u right, v top
    int width = 0, height = 0;
    int offsetX = 0, offsetY = 0;  // as in GlyphBitmap
};

class GlyphAtlas {
public:
    GlyphAtlas(int pixelSize, FontStyle style);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Null when the glyph cannot be drawn (no font, or the atlas is full).
    const AtlasGlyph* Glyph(char32_t codePoint, FontLibrary& fonts);
    GLuint Texture() const { return texture_; }

private:
    int pixelSize_;
    FontStyle style_;
    int size_;
    GLuint texture_ = 0;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;  // shelf packing
    bool reportedFull_ = false;
    std::unordered_map<char32_t, AtlasGlyph> glyphs_;
    GlyphBitmap scratch_;
};

}  // namespace engine
