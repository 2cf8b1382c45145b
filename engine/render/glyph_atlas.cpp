/*
 * Packs glyph bitmaps into one square texture on demand. Glyph looks in its map first; on a miss
 * it has the font library rasterise into a reused scratch bitmap, finds a place on the current
 * shelf, uploads the pixels and remembers the result. Shelves fill left to right and stack by
 * growing v, and space is not reclaimed. A GL context must be current, and a miss can change the
 * bound texture.
 */
#include "engine/render/glyph_atlas.hpp"

#include "engine/util/log.hpp"

#include <algorithm>
#include <vector>

namespace engine {

// The side doubles from 256 until it holds 16 glyph sizes or reaches 4096: size 64 gives 1024,
// size 300 stops at 4096.
GlyphAtlas::GlyphAtlas(int pixelSize, FontStyle style) : pixelSize_(pixelSize), style_(style) {
    // Room for a few hundred glyphs at this size.
    size_ = 256;
    while (size_ < pixelSize * 16 && size_ < 4096) size_ *= 2;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Linear filtering reads the gaps between glyphs, so they must start at zero.
    const std::vector<std::uint8_t> clear(static_cast<std::size_t>(size_) * static_cast<std::size_t>(size_), 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size_, size_, 0, GL_RED, GL_UNSIGNED_BYTE, clear.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlyphAtlas::~GlyphAtlas() { glDeleteTextures(1, &texture_); }

// The returned pointer survives later insertions, since unordered_map does not move its elements
// on a rehash. Failures are not remembered, so the next call tries again.
const AtlasGlyph* GlyphAtlas::Glyph(char32_t codePoint, FontLibrary& fonts) {
    auto it = glyphs_.find(codePoint);
    if (it != glyphs_.end()) return &it->second;
    if (!fonts.Rasterise(codePoint, pixelSize_, style_, scratch_)) return nullptr;
    AtlasGlyph glyph;
    glyph.width = scratch_.width;
    glyph.height = scratch_.height;
    glyph.offsetX = scratch_.offsetX;
    glyph.offsetY = scratch_.offsetY;
    // A glyph without pixels takes no room but is still cached for its metrics.
    if (glyph.width > 0 && glyph.height > 0) {
        // With side 256, penX_ 240 and width 20 the sum is 261, so a new shelf starts below the
        // tallest glyph of this one.
        if (penX_ + glyph.width + 1 > size_) {
            penX_ = 1;
            penY_ += rowHeight_ + 1;
            rowHeight_ = 0;
        }
        if (penY_ + glyph.height + 1 > size_ || glyph.width + 2 > size_) {
            if (!reportedFull_) Log::Error("text: glyph atlas for size {} is full; further new glyphs are not drawn", pixelSize_);
            reportedFull_ = true;
            return nullptr;
        }
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Bitmap rows run top-first; the texture's v grows upward, so store it upside down.
        std::reverse(scratch_.alpha.begin(), scratch_.alpha.end());
        // The full reversal also mirrored each row; this undoes that. Rows ab, cd became dc, ba
        // and end as cd, ab.
        for (int row = 0; row < glyph.height; ++row)
            std::reverse(scratch_.alpha.begin() + row * glyph.width, scratch_.alpha.begin() + (row + 1) * glyph.width);
        glTexSubImage2D(GL_TEXTURE_2D, 0, penX_, penY_, glyph.width, glyph.height, GL_RED, GL_UNSIGNED_BYTE, scratch_.alpha.data());
        const float s = static_cast<float>(size_);
        glyph.uvRect = {static_cast<float>(penX_) / s, static_cast<float>(penY_) / s,
                        static_cast<float>(penX_ + glyph.width) / s, static_cast<float>(penY_ + glyph.height) / s};
        penX_ += glyph.width + 1;
        rowHeight_ = std::max(rowHeight_, glyph.height);
    }
    return &glyphs_.emplace(codePoint, glyph).first->second;
}

}  // namespace engine
