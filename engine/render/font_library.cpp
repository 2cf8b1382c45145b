/*
 * Finds the DejaVu font files, opens them per pixel size on demand, and measures, lays out and
 * rasterises text with SDL_ttf. All text work goes through Font, which caches the open handles,
 * and through Advance, which supplies glyph steps with kerning. MeasureText and LineHeight take
 * fractional sizes and scale the result from a whole-pixel font, while Layout and Rasterise work
 * directly in pixels of the size they are given. Create has to succeed first, as it starts
 * SDL_ttf; the destructor closes the fonts and then stops it.
 */
#include "engine/render/font_library.hpp"

#include "engine/render/utf8.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine {

namespace {

constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";
constexpr const char* kRegularFile = "DejaVuSans.ttf";

// A given folder replaces the system ones; there is no fallback to them.
std::vector<std::string> SearchFolders(const std::string& folder) {
    if (!folder.empty()) return {folder};
    return {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/local/share/fonts/dejavu",
            "/usr/share/fonts/TTF"};
}

// SDL_ttf opens fonts at whole sizes, so 12.4 becomes 12, and anything that rounds below 1 becomes
// 1.
int PixelSize(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

}  // namespace

float TextLayout::Width() const {
    float width = 0;
    for (const TextLine& line : lines) width = std::max(width, line.width);
    return width;
}

std::unique_ptr<FontLibrary> FontLibrary::Create(std::string& error, const std::string& folder) {
    std::string bold, regular, tried;
    for (const std::string& dir : SearchFolders(folder)) {
        const std::filesystem::path b = std::filesystem::path(dir) / kBoldFile;
        const std::filesystem::path r = std::filesystem::path(dir) / kRegularFile;
        std::error_code ec;
        // Both files must be in the same folder. The error-code overloads make an unreadable or
        // absent path count as not found instead of throwing.
        if (std::filesystem::is_regular_file(b, ec) && std::filesystem::is_regular_file(r, ec)) {
            bold = b.string();
            regular = r.string();
            break;
        }
        tried += (tried.empty() ? "" : ", ") + dir;
    }
    if (bold.empty()) {
        error = std::string("fonts: ") + kBoldFile + " and " + kRegularFile + " not found in " + tried +
                " (install fonts-dejavu-core)";
        return nullptr;
    }
    if (TTF_Init() != 0) {
        error = std::string("fonts: cannot start SDL_ttf: ") + TTF_GetError();
        return nullptr;
    }
    std::unique_ptr<FontLibrary> library(new FontLibrary(bold, regular));
    // Set before the fonts are tried, so that an early return below destroys the library and still
    // balances TTF_Init.
    library->startedTtf_ = true;
    // Open one size now so that a broken file is reported here and not at the first text.
    for (FontStyle style : {FontStyle::Bold, FontStyle::Regular}) {
        if (library->Font(32, style) == nullptr) {
            error = "fonts: cannot open " + library->Path(style) + ": " + TTF_GetError();
            return nullptr;
        }
    }
    return library;
}

// The order matters: Font picks the path by the style's integer value.
FontLibrary::FontLibrary(std::string bold, std::string regular) : paths_{std::move(bold), std::move(regular)} {}

FontLibrary::~FontLibrary() {
    // Fonts must be closed before TTF_Quit. Failed opens are cached as null and skipped here.
    for (auto& [key, font] : fonts_)
        if (font != nullptr) TTF_CloseFont(font);
    if (startedTtf_) TTF_Quit();  // balances the TTF_Init in Create
}

TTF_Font* FontLibrary::Font(int pixelSize, FontStyle style) {
    const auto key = std::make_pair(static_cast<int>(style), pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(paths_[static_cast<int>(style)].c_str(), pixelSize);
    if (font != nullptr) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // A failed open is stored too, so later calls return null at once instead of going back to the
    // disk.
    fonts_.emplace(key, font);
    return font;
}

// Distance from this glyph's pen position to the next, including the kerning against `previous`; 0
// means there is no previous glyph. Returns 0 when the font gives no metrics.
float FontLibrary::Advance(TTF_Font* font, char32_t previous, char32_t codePoint) {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, codePoint, &minX, &maxX, &minY, &maxY, &advance) != 0) return 0;
    const int kerning = previous != 0 ? TTF_GetFontKerningSizeGlyphs32(font, previous, codePoint) : 0;
    return static_cast<float>(advance + kerning);
}

// Width of the widest line, splitting at newlines but never wrapping. Unlike in Layout, trailing
// spaces count.
float FontLibrary::MeasureText(std::string_view text, float size, FontStyle style) {
    const int pixels = PixelSize(size);
    TTF_Font* font = Font(pixels, style);
    if (font == nullptr) return 0;
    float width = 0, widest = 0;
    char32_t previous = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = NextCodePoint(text, i);
        if (cp == '\n') {
            widest = std::max(widest, width);
            width = 0;
            // No kerning across a line break.
            previous = 0;
            continue;
        }
        width += Advance(font, previous, cp);
        previous = cp;
    }
    // Scales from the whole-pixel font to the requested size: 60 pixels measured at 12 become 60 *
    // 12.4 / 12 = 62 for a size of 12.4.
    return std::max(widest, width) * size / static_cast<float>(pixels);
}

float FontLibrary::LineHeight(float size, FontStyle style) {
    const int pixels = PixelSize(size);
    TTF_Font* font = Font(pixels, style);
    // Falls back to the size itself when the font cannot be opened.
    return font != nullptr ? static_cast<float>(TTF_FontLineSkip(font)) * size / static_cast<float>(pixels) : size;
}

// Greedy word wrap in one pass: glyphs are placed on the current line, and when one overflows, the
// word it belongs to moves down. A maxWidth of zero or less turns wrapping off. If the font opens,
// there is at least one line even for empty text; otherwise `out` stays cleared.
void FontLibrary::Layout(std::string_view text, int pixelSize, FontStyle style, float maxWidth, TextLayout& out) {
    out.Clear();
    TTF_Font* font = Font(std::max(pixelSize, 1), style);
    if (font == nullptr) return;
    out.lineHeight = static_cast<float>(TTF_FontLineSkip(font));
    out.lines.push_back({});
    float pen = 0;
    char32_t previous = 0;
    int lastSpace = -1;  // glyph index of the last space on this line, where it may break
    // Closes the current last line at `endGlyph` (exclusive) and measures it. It works on
    // lines.back(), so it must run before the next line is pushed.
    const auto finishLine = [&](int endGlyph) {
        TextLine& line = out.lines.back();
        line.glyphCount = endGlyph - line.firstGlyph;
        line.width = 0;
        for (int g = line.firstGlyph; g < endGlyph; ++g) {
            // Trailing spaces do not count toward the width (so centred text stays centred).
            if (out.glyphs[static_cast<std::size_t>(g)].codePoint == ' ') continue;
            line.width = std::max(line.width, out.glyphs[static_cast<std::size_t>(g)].x + Advance(font, 0, out.glyphs[static_cast<std::size_t>(g)].codePoint));
        }
    };
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = NextCodePoint(text, i);
        if (cp == '\n') {
            finishLine(static_cast<int>(out.glyphs.size()));
            // The newline gets no glyph; the new line starts at the index the next glyph will
            // take.
            out.lines.push_back({static_cast<int>(out.glyphs.size()), 0, 0});
            pen = 0;
            previous = 0;
            lastSpace = -1;
            continue;
        }
        const float advance = Advance(font, previous, cp);
        // Spaces may hang over the edge and never cause a wrap. A word with no space before it on
        // its line has nowhere to break, so it overflows whole. With glyphs 10 wide and maxWidth
        // 50, "abc def" overflows at e (50 + 10 > 50), the space at index 3 is the break, and d
        // moves down.
        if (maxWidth > 0 && cp != ' ' && pen + advance > maxWidth && lastSpace >= out.lines.back().firstGlyph) {
            // Move the word after the last space to a new line.
            const int wordStart = lastSpace + 1;
            finishLine(lastSpace);
            const int line = static_cast<int>(out.lines.size());
            out.lines.push_back({wordStart, 0, 0});
            // The moved word's first glyph goes to x = 0: in the example d sits at 40, so the
            // shift is 40 and the pen drops from 50 to 10. If the space was the last glyph so far,
            // nothing moves and the pen returns to 0.
            const float shift = wordStart < static_cast<int>(out.glyphs.size()) ? out.glyphs[static_cast<std::size_t>(wordStart)].x : pen;
            for (std::size_t g = static_cast<std::size_t>(wordStart); g < out.glyphs.size(); ++g) {
                out.glyphs[g].x -= shift;
                out.glyphs[g].line = line;
            }
            pen -= shift;
            // The moved part follows the last space, so the new line has no break point yet.
            lastSpace = -1;
            // The space glyph stays at the end of the previous line but draws nothing.
            out.lines[static_cast<std::size_t>(line) - 1].glyphCount = wordStart - out.lines[static_cast<std::size_t>(line) - 1].firstGlyph;
        }
        if (cp == ' ') lastSpace = static_cast<int>(out.glyphs.size());
        // The difference of the two advances is the kerning alone. If it is 9 with kerning and 10
        // without, the glyph is drawn 1 pixel to the left of the pen.
        out.glyphs.push_back({cp, pen + (advance - Advance(font, 0, cp)), static_cast<int>(out.lines.size()) - 1});
        pen += advance;
        previous = cp;
    }
    // The last line has no newline to close it.
    finishLine(static_cast<int>(out.glyphs.size()));
}

// True with an empty bitmap means the glyph is valid but has no ink; false means the font, its
// metrics or the pixel conversion failed.
bool FontLibrary::Rasterise(char32_t codePoint, int pixelSize, FontStyle style, GlyphBitmap& out) {
    out = GlyphBitmap{};
    TTF_Font* font = Font(std::max(pixelSize, 1), style);
    if (font == nullptr) return false;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, codePoint, &minX, &maxX, &minY, &maxY, &advance) != 0) return false;
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, codePoint, SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) return true;  // nothing to draw (a space)
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (argb == nullptr) return false;
    SDL_LockSurface(argb);
    // The surface is a cell one line tall whose left edge sits at min(0, minX) from the pen; crop
    // it to the inked box.
    int x0 = argb->w, x1 = -1, y0 = argb->h, y1 = -1;
    const auto alphaAt = [&](int x, int y) {
        // The pitch is in bytes and may include padding, so rows are stepped as bytes before the
        // cast to pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
        return static_cast<std::uint8_t>(row[x] >> 24);
    };
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            if (alphaAt(x, y) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    // Without any inked pixel x1 is still -1, and the bitmap keeps its zero size.
    if (x1 >= x0) {
        out.width = x1 - x0 + 1;
        out.height = y1 - y0 + 1;
        // Turns the crop's column back into a distance from the pen: with minX = -2 and ink from
        // column 0 it is -2, with minX = 3 and ink from column 3 it is 3. offsetY counts down from
        // the top of the line cell.
        out.offsetX = std::min(0, minX) + x0;
        out.offsetY = y0;
        out.alpha.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                out.alpha[static_cast<std::size_t>(y * out.width + x)] = alphaAt(x0 + x, y0 + y);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return true;
}

}  // namespace engine
