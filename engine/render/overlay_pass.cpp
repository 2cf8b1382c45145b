/*
 * Draws text standing in the world and the flat screen UI, both as textured quads through one
 * sprite program and one batch. Build must succeed before either draw call, since it creates the
 * batch. DrawWorldTexts and DrawUi each bind the program, set their own transform, queue quads and
 * flush before returning, so quads of one are never drawn with the transform of the other.
 * DrawText serves both: it lays text out in raster pixels, and the caller's TextPlacement axes
 * turn those into world units or screen pixels.
 */
#include "engine/render/overlay_pass.hpp"

#include "engine/render/gl_shaders.hpp"
#include "engine/render/ui_canvas.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kMinPixelSize = 4;
constexpr int kMaxPixelSize = 256;

// Glyphs are rastered near the size they appear at, from a few fixed sizes so the atlases stay few.
int WorldTextRaster(float screenPixels) {
    // The sizes must stay in rising order, because the first one large enough is taken: 50 pixels
    // gives 64. Above 128 the largest is used and its glyphs are stretched.
    constexpr int kSizes[] = {16, 24, 32, 48, 64, 96, 128};
    for (int size : kSizes)
        if (screenPixels <= static_cast<float>(size)) return size;
    return kSizes[std::size(kSizes) - 1];
}

}  // namespace

OverlayPass::OverlayPass(FontLibrary* fonts, GLuint whiteTexture, std::function<GLuint(TextureId)> textureOf)
    : fonts_(fonts), white_(whiteTexture), textureOf_(std::move(textureOf)) {}

bool OverlayPass::Build(std::string& error) {
    if (!program_.Build("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment, error)) return false;
    transformLocation_ = program_.Uniform("uTransform");
    // glUniform1i writes to the program in use, so Use has to come first. The sampler stays on
    // texture unit 0 from then on.
    program_.Use();
    glUniform1i(program_.Uniform("uTexture"), 0);
    batch_ = std::make_unique<SpriteBatch>();
    clips_.reserve(8);
    return true;
}

GlyphAtlas* OverlayPass::Atlas(int pixelSize, FontStyle style) {
    const auto key = std::make_pair(static_cast<int>(style), pixelSize);
    auto it = atlases_.find(key);
    // An atlas is made the first time its style and size are asked for. It is held through a
    // pointer, so the address returned stays good when more atlases are added.
    if (it == atlases_.end()) it = atlases_.emplace(key, std::make_unique<GlyphAtlas>(pixelSize, style)).first;
    return it->second.get();
}

// Queues one quad per visible glyph and does not flush; the caller sets the program and transform
// before and flushes after. layout_ is scratch space that every call overwrites.
void OverlayPass::DrawText(std::string_view text, int pixelSize, FontStyle style, float wrapWidth,
                           const TextPlacement& place, const glm::vec4& color) {
    if (fonts_ == nullptr || text.empty()) return;
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    fonts_->Layout(text, pixelSize, style, wrapWidth, layout_);
    GlyphAtlas* atlas = Atlas(pixelSize, style);
    batch_->SetTexture(atlas->Texture());

    // Positions are measured from the middle of the box with y upwards, and `top` is the upper
    // edge of the first line. For a box 100 high and text 40 high, Top gives 50, Middle 20 and
    // Bottom -10, whose last line then ends at -50.
    const float total = layout_.Height();
    float top = 0;
    switch (place.vAlign) {
        case VAlign::Top: top = place.box.y * 0.5f; break;
        case VAlign::Middle: top = total * 0.5f; break;
        case VAlign::Bottom: top = -place.box.y * 0.5f + total; break;
    }
    for (std::size_t l = 0; l < layout_.lines.size(); ++l) {
        const TextLine& line = layout_.lines[l];
        float left = 0;
        // Worked out per line from its own width, so centred and right-aligned lines each line up
        // separately.
        switch (place.hAlign) {
            case HAlign::Left: left = -place.box.x * 0.5f; break;
            case HAlign::Centre: left = -line.width * 0.5f; break;
            case HAlign::Right: left = place.box.x * 0.5f - line.width; break;
        }
        const float lineTop = top - static_cast<float>(l) * layout_.lineHeight;
        for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            const PlacedGlyph& placed = layout_.glyphs[static_cast<std::size_t>(g)];
            const AtlasGlyph* glyph = atlas->Glyph(placed.codePoint, *fonts_);
            // A glyph without width, such as a space, needs no quad. The gap remains, because
            // later glyphs carry their own x.
            if (glyph == nullptr || glyph->width == 0) continue;
            const float x0 = left + placed.x + static_cast<float>(glyph->offsetX);
            const float x1 = x0 + static_cast<float>(glyph->width);
            // offsetY counts downwards from the top of the line, while y here runs upwards, so it
            // is subtracted.
            const float y1 = lineTop - static_cast<float>(glyph->offsetY);
            const float y0 = y1 - static_cast<float>(glyph->height);
            const auto at = [&](float x, float y) { return place.origin + place.axisX * x + place.axisY * y; };
            SpriteQuad quad;
            quad.corners[0] = at(x0, y0);
            quad.corners[1] = at(x1, y0);
            quad.corners[2] = at(x1, y1);
            quad.corners[3] = at(x0, y1);
            quad.uvRect = glyph->uvRect;
            quad.color = color;
            quad.coverage = true;
            batch_->Add(quad);
        }
    }
}

void OverlayPass::DrawWorldTexts(std::span<const WorldText> texts, const TextView& view) {
    if (texts.empty() || fonts_ == nullptr) return;
    program_.Use();
    glUniformMatrix4fv(transformLocation_, 1, GL_FALSE, glm::value_ptr(view.viewProj));
    for (const WorldText& text : texts) {
        const float depth = glm::dot(text.position - view.position, view.forward);
        if (depth <= 0) continue;  // behind the camera
        float height = text.height;
        // The height the text would have on screen in pixels. Height 0.5, focalPixels 800 and
        // depth 40 give 10; with a minimum of 20 the height is doubled to 1 and the 24 raster is
        // picked. The test for screen > 0 also keeps the division from dividing by 0.
        const float screen = height * view.focalPixels / depth;
        if (screen > 0 && screen < text.minScreenPixels) height *= text.minScreenPixels / screen;
        const int pixels = view.focalPixels > 0 ? WorldTextRaster(std::max(screen, text.minScreenPixels))
                                                : std::clamp(text.pixelSize, kMinPixelSize, kMaxPixelSize);
        // World units per raster pixel. `pixels` is already within the limits DrawText clamps to,
        // so the size measured here is the size drawn.
        const float unit = height / fonts_->LineHeight(static_cast<float>(pixels), text.style);
        TextPlacement place;
        place.origin = text.position;
        if (text.billboard) {
            place.axisX = view.right * unit;
            place.axisY = view.up * unit;
        } else {
            // Reads along its +x: seen from the front (from -z), +x is on the viewer's right.
            place.axisX = text.rotation * glm::vec3(1, 0, 0) * unit;
            place.axisY = text.rotation * glm::vec3(0, 1, 0) * unit;
        }
        place.box = {0, 0};
        place.vAlign = text.vAlign;
        if (text.outline.a > 0) {
            // The rim: the letters drawn dark a little to each side first, a tenth of a line wide.
            const float rim = std::max(1.0f, static_cast<float>(pixels) * 0.09f);
            constexpr float kDirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
            for (const auto& d : kDirs) {
                TextPlacement shifted = place;
                shifted.origin += (place.axisX * d[0] + place.axisY * d[1]) * rim;
                DrawText(text.text, pixels, text.style, 0, shifted, text.outline);
            }
        }
        DrawText(text.text, pixels, text.style, 0, place, text.color);
    }
    batch_->Flush();
}

void OverlayPass::ApplyClip(int height) {
    // The scissor box acts when quads are drawn, not when they are queued, so those waiting must
    // go out under the old clip before it changes.
    batch_->Flush();
    if (clips_.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    (void)height;
    const glm::ivec4& c = clips_.back();
    glEnable(GL_SCISSOR_TEST);
    // Clips that do not overlap leave a negative size, which glScissor rejects as an error. An
    // outer clip over x 0..100 and an inner one from 150 give -50, which becomes 0, so nothing is
    // drawn.
    glScissor(c.x, c.y, std::max(c.z, 0), std::max(c.w, 0));
}

void OverlayPass::DrawQuad(const UiItem& item, float scale, const glm::vec2& centre) {
    SpriteQuad quad;
    // The quad's extent as shares of its size around the centre. A partial fill cuts this and the
    // uv by the same share, so the picture is cropped, not squeezed: a horizontal fill of 0.25
    // keeps x from -0.5 to -0.25 and the left quarter of the uv. Horizontal grows from the left
    // and vertical from the bottom.
    glm::vec4 local{-0.5f, -0.5f, 0.5f, 0.5f};
    glm::vec4 uv = item.uvRect;
    const float fill = std::clamp(item.fillAmount, 0.0f, 1.0f);
    if (item.fill == FillMode::Horizontal) {
        if (fill <= 0) return;
        local.z = -0.5f + fill;
        uv.z = uv.x + (uv.z - uv.x) * fill;
    } else if (item.fill == FillMode::Vertical) {
        if (fill <= 0) return;
        local.w = -0.5f + fill;
        uv.w = uv.y + (uv.w - uv.y) * fill;
    } else if (item.fill == FillMode::Radial) {
        if (fill <= 0) return;
        // A radial fill keeps the whole quad and passes the share on with it.
        quad.radialFill = fill;
    }
    const float r = glm::radians(item.rotationDegrees);
    // The quad's full width and height as turned vectors in screen pixels; a positive angle turns
    // it anticlockwise, since y runs upwards.
    const glm::vec2 ax = glm::vec2(std::cos(r), std::sin(r)) * item.size.x * scale;
    const glm::vec2 ay = glm::vec2(-std::sin(r), std::cos(r)) * item.size.y * scale;
    const auto at = [&](float lx, float ly) { return glm::vec3(centre + ax * lx + ay * ly, 0); };
    quad.corners[0] = at(local.x, local.y);
    quad.corners[1] = at(local.z, local.y);
    quad.corners[2] = at(local.z, local.w);
    quad.corners[3] = at(local.x, local.w);
    quad.uvRect = uv;
    quad.localRect = local;
    quad.color = item.color;
    batch_->SetTexture(item.image.Valid() ? textureOf_(item.image) : white_);
    batch_->Add(quad);
}

void OverlayPass::DrawUi(std::span<const UiItem> items, int width, int height) {
    if (items.empty()) return;
    program_.Use();
    // One unit is one pixel with the origin at the bottom left, as in glScissor, so clip boxes can
    // be used without flipping y.
    const glm::mat4 ortho = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    glUniformMatrix4fv(transformLocation_, 1, GL_FALSE, glm::value_ptr(ortho));
    const UiCanvas canvas(width, height);
    const float scale = canvas.Scale();
    // Clips still open at the end of an earlier call must not cut this one.
    clips_.clear();
    for (const UiItem& item : items) {
        const glm::vec2 centre = canvas.ToScreen(item.center);
        switch (item.kind) {
            case UiKind::Quad:
                DrawQuad(item, scale, centre);
                break;
            case UiKind::Text: {
                const float r = glm::radians(item.rotationDegrees);
                TextPlacement place;
                place.origin = glm::vec3(centre, 0);
                // The axes have length 1, so one raster pixel covers one screen pixel and the UI
                // scale enters through the font size and the box instead.
                place.axisX = glm::vec3(std::cos(r), std::sin(r), 0);
                place.axisY = glm::vec3(-std::sin(r), std::cos(r), 0);
                place.box = item.size * scale;
                place.hAlign = item.hAlign;
                place.vAlign = item.vAlign;
                const int pixels = static_cast<int>(std::lround(item.fontSize * scale));
                DrawText(item.text, pixels, item.style, item.wrap ? place.box.x : 0, place, item.color);
                break;
            }
            case UiKind::ClipBegin: {
                const glm::vec2 half = item.size * scale * 0.5f;
                // Holds the left, bottom, right and top edges, rounded outwards so that partly
                // covered pixels stay visible: 10.3 to 20.6 becomes 10 to 21. The stack stores
                // corner and size, hence the subtraction when it is pushed. The item's rotation is
                // not used, as a scissor box cannot turn.
                glm::ivec4 box(static_cast<int>(std::floor(centre.x - half.x)), static_cast<int>(std::floor(centre.y - half.y)),
                               static_cast<int>(std::ceil(centre.x + half.x)), static_cast<int>(std::ceil(centre.y + half.y)));
                if (!clips_.empty()) {  // nested clips cut each other
                    const glm::ivec4& o = clips_.back();
                    box = glm::ivec4(std::max(box.x, o.x), std::max(box.y, o.y), std::min(box.z, o.x + o.z), std::min(box.w, o.y + o.w));
                }
                clips_.push_back({box.x, box.y, box.z - box.x, box.w - box.y});
                ApplyClip(height);
                break;
            }
            case UiKind::ClipEnd:
                // An end without a begin is ignored. After the pop, ApplyClip goes back to the
                // enclosing clip, or turns clipping off if there is none.
                if (!clips_.empty()) clips_.pop_back();
                ApplyClip(height);
                break;
        }
    }
    // Flushed before the scissor test goes off, so the last quads are still cut by a clip left
    // open, and later drawing is not.
    batch_->Flush();
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine
