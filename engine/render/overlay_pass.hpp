#pragma once
// Draws world texts and the screen UI (internal to the renderer): glyph quads and UI quads go
// through one sprite program, in list order, with clip rects as scissor boxes.

#include "engine/render/font_library.hpp"
#include "engine/render/frame_desc.hpp"
#include "engine/render/glyph_atlas.hpp"
#include "engine/render/gl_program.hpp"
#include "engine/render/sprite_batch.hpp"

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

namespace engine {

class OverlayPass {
public:
    // `textureOf` turns a TextureId into a GL name (the white texture for none or unknown).
    OverlayPass(FontLibrary* fonts, GLuint whiteTexture, std::function<GLuint(TextureId)> textureOf);
    bool Build(std::string& error);

    // Where world texts are seen from: `focalPixels` is the target's height in pixels over
    // 2·tan(fov/2), so a line `h` units tall at depth `d` is h·focalPixels/d pixels on screen.
    struct TextView {
        glm::mat4 viewProj;
        glm::vec3 position, forward, right, up;
        float focalPixels = 0;
    };
    void DrawWorldTexts(std::span<const WorldText> texts, const TextView& view);
    void DrawUi(std::span<const UiItem> items, int width, int height);

    SpriteBatch& Batch() { return *batch_; }

private:
    struct TextPlacement {
        glm::vec3 origin;  // the centre of the text box
        glm::vec3 axisX;   // one layout pixel along the line
        glm::vec3 axisY;   // one layout pixel up
        glm::vec2 box;     // box size in layout pixels (0 for a point)
        HAlign hAlign = HAlign::Centre;
        VAlign vAlign = VAlign::Middle;
    };

    GlyphAtlas* Atlas(int pixelSize, FontStyle style);
    void DrawText(std::string_view text, int pixelSize, FontStyle style, float wrapWidth, const TextPlacement& place,
                  const glm::vec4& color);
    void DrawQuad(const UiItem& item, float scale, const glm::vec2& centre);
    void ApplyClip(int height);

    FontLibrary* fonts_;
    GLuint white_;
    std::function<GLuint(TextureId)> textureOf_;
    GlProgram program_;
    GLint transformLocation_ = -1;
    std::unique_ptr<SpriteBatch> batch_;
    std::map<std::pair<int, int>, std::unique_ptr<GlyphAtlas>> atlases_;
    TextLayout layout_;
    std::vector<glm::ivec4> clips_;  // x, y, w, h in pixels
};

}  // namespace engine
