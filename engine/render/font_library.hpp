#pragma once
// The game's two fonts (DejaVu Sans Bold and Regular) through SDL2_ttf: measuring, line layout
// and glyph bitmaps. Needs no window or GL context, so UI layout can measure text headless.

#include "engine/render/frame_desc.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int offsetX = 0;  // from the pen position to the bitmap's left edge
    int offsetY = 0;  // from the line top down to the bitmap's top edge
    std::vector<std::uint8_t> alpha;  // width × height, top row first
};

struct PlacedGlyph {
    char32_t codePoint = 0;
    float x = 0;  // pen position from the line's left edge, pixels at the layout size
    int line = 0;
};

struct TextLine {
    int firstGlyph = 0;
    int glyphCount = 0;
    float width = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    float lineHeight = 0;
    float Width() const;
    float Height() const { return lineHeight * static_cast<float>(lines.size()); }
    void Clear() {
        glyphs.clear();
        lines.clear();
        lineHeight = 0;
    }
};

class FontLibrary {
public:
    // Finds the DejaVu fonts in the usual Debian places (or in `folder` when given). On failure
    // returns null with the paths tried in `error`.
    static std::unique_ptr<FontLibrary> Create(std::string& error, const std::string& folder = {});
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Width in pixels of one unwrapped line of `text` at `size` pixels (the preferred width).
    float MeasureText(std::string_view text, float size, FontStyle style = FontStyle::Bold);
    float LineHeight(float size, FontStyle style = FontStyle::Bold);

    // Lays out `text` at an integer pixel size; with maxWidth > 0 lines break at spaces to fit.
    // '\n' always breaks. `out` is cleared first and keeps its capacity.
    void Layout(std::string_view text, int pixelSize, FontStyle style, float maxWidth, TextLayout& out);

    // Renders one glyph; false when the font has no such size.
    bool Rasterise(char32_t codePoint, int pixelSize, FontStyle style, GlyphBitmap& out);

    const std::string& Path(FontStyle style) const { return paths_[static_cast<int>(style)]; }

private:
    explicit FontLibrary(std::string bold, std::string regular);
    TTF_Font* Font(int pixelSize, FontStyle style);
    float Advance(TTF_Font* font, char32_t previous, char32_t codePoint);

    std::string paths_[2];
    bool startedTtf_ = false;  // SDL_ttf counts users: quit only what we started
    std::map<std::pair<int, int>, TTF_Font*> fonts_;  // (style, pixel size)
};

}  // namespace engine
