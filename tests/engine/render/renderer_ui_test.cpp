// Screen UI and texts on real (software) GL: reference canvas scaling, fills, clips, glyphs.

#include "tests/engine/render/gl_fixture.hpp"

#include "engine/render/mesh_gen.hpp"
#include "engine/render/ui_canvas.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <glm/gtc/quaternion.hpp>

namespace engine::testing {
namespace {

// Draws frames into bitmaps through the GlTest fixture and judges screen UI and world texts by the
// pixels that come out. A test fills frame_, hands it to Shot, then either gathers the matching
// pixels into a Box with Find or samples single points with At. Positions and sizes are given on a
// reference canvas 720 wide with its centre at (360, 640), and UiCanvas::ToScreen turns them into
// window pixels counted from the bottom. At the common window of 180 × 320 the scale is 180 / 720
// = 0.25, which is where the expected pixel numbers come from.
constexpr glm::vec4 kMagenta{1, 0, 1, 1};

// The bounds are loose enough for rounding, yet an edge pixel half blended with a background that
// is not itself close to magenta fails them.
bool IsMagenta(const glm::vec4& c) { return c.r > 0.8f && c.g < 0.2f && c.b > 0.8f; }

struct Box {
    // The limits start inverted so that the first hit sets all four. A box without hits therefore
    // has a large negative Width and Height; check Empty or count before trusting them.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;  // window pixels, origin bottom-left
    int count = 0;
    bool Empty() const { return count == 0; }
    // maxX is the last pixel hit, so the right edge lies at maxX + 1: pixels 72 to 107 give (72 +
    // 107 + 1) / 2 = 90.
    float CentreX() const { return (minX + maxX + 1) * 0.5f; }
    float CentreY() const { return (minY + maxY + 1) * 0.5f; }
    int Width() const { return maxX - minX + 1; }
    int Height() const { return maxY - minY + 1; }
};

// Scans the whole image and returns the bounds and number of the pixels whose colour satisfies
// pred. Scattered hits are merged into one box, so the colour sought must belong to one item only.
template <class Pred>
Box Find(const Bitmap& image, Pred pred) {
    Box box;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (pred(image.Pixel(x, y))) {
                // Bitmap rows run from the top down while the box counts from the bottom, as
                // ToScreen does: in a 320 high image row 0 becomes 319.
                const int up = image.height - 1 - y;
                box.minX = std::min(box.minX, x);
                box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, up);
                box.maxY = std::max(box.maxY, up);
                ++box.count;
            }
    return box;
}

class UiTest : public GlTest {
protected:
    // Appends to the end of the list, which is also the drawing order. Use the returned reference
    // before adding another item, since growing the list may move its elements.
    UiItem& AddQuad(const glm::vec2& centre, const glm::vec2& size, const glm::vec4& color = kMagenta) {
        UiItem item;
        item.center = centre;
        item.size = size;
        item.color = color;
        frame_.ui.push_back(item);
        return frame_.ui.back();
    }
    FrameDesc frame_;
};

TEST_F(UiTest, CanvasCentreLandsOnTheWindowCentreAtAnySize) {
    AddQuad({360, 640}, {144, 144});
    struct Size {
        int width, height;
    };
    // One window at 9:16, one taller and one wider. The 144 quad should measure 36, 48 and 60
    // pixels; in the last window the canvas is about 533 pixels high and overflows the 400, yet
    // stays centred.
    for (const Size s : {Size{180, 320}, Size{240, 600}, Size{300, 400}}) {
        const Box box = Find(Shot(frame_, s.width, s.height), IsMagenta);
        ASSERT_FALSE(box.Empty()) << s.width << " × " << s.height;
        const float scale = static_cast<float>(s.width) / 720.0f;
        EXPECT_NEAR(box.CentreX(), s.width / 2.0f, 1) << s.width << " × " << s.height;
        EXPECT_NEAR(box.CentreY(), s.height / 2.0f, 1) << s.width << " × " << s.height;
        EXPECT_NEAR(box.Width(), 144 * scale, 1.5f) << "scaled by the screen width";
        EXPECT_NEAR(box.Height(), 144 * scale, 1.5f) << "uniform scale";
    }
}

TEST_F(UiTest, CornersOfTheCanvasFollowTheWidthAndCentreVertically) {
    // A reference point at the bottom-left corner of the canvas, on a screen taller than 9:16.
    AddQuad({40, 40}, {80, 80});
    const Box box = Find(Shot(frame_, 180, 400), IsMagenta);
    const UiCanvas canvas(180, 400);
    EXPECT_NEAR(box.minX, 0, 1);
    EXPECT_NEAR(box.minY, canvas.ToScreen({0, 0}).y, 1);
    // The canvas is 1280 × 0.25 = 320 pixels high here, which leaves a band of 40 pixels below it
    // and another above.
    EXPECT_NEAR(canvas.ToScreen({0, 0}).y, (400 - 320) / 2.0f, 1e-3f);
}

TEST_F(UiTest, FillAmountCutsTheQuad) {
    struct Case {
        const char* what;
        FillMode mode;
        float amount;
        float coveredShare;  // of the full quad's pixels
        glm::vec2 inside, outside;  // reference points relative to the quad centre
    };
    // Offsets are in reference units and the quad reaches 200 from its centre. A vertical quarter
    // fills -200 to -100, so -140 is inside and 0 is not; a radial quarter fills the upper right,
    // and three quarters leave only the upper left bare.
    const Case cases[] = {
        {"horizontal half from the left", FillMode::Horizontal, 0.5f, 0.5f, {-100, 0}, {100, 0}},
        {"vertical quarter from the bottom", FillMode::Vertical, 0.25f, 0.25f, {0, -140}, {0, 0}},
        {"radial quarter clockwise from the top", FillMode::Radial, 0.25f, 0.25f, {100, 100}, {-100, 100}},
        {"radial three quarters", FillMode::Radial, 0.75f, 0.75f, {-100, -100}, {-100, 100}},
        {"empty", FillMode::Horizontal, 0, 0, {0, 0}, {0, 0}},
    };
    frame_.ui.clear();
    AddQuad({360, 640}, {400, 400});
    const Bitmap full = Shot(frame_);
    // The share is taken against a measured count, about 100 × 100 pixels, so that edge rounding
    // affects both sides alike.
    const int fullCount = Find(full, IsMagenta).count;
    ASSERT_GT(fullCount, 1000);
    const UiCanvas canvas(180, 320);
    for (const Case& c : cases) {
        frame_.ui[0].fill = c.mode;
        frame_.ui[0].fillAmount = c.amount;
        const Bitmap image = Shot(frame_);
        EXPECT_NEAR(static_cast<float>(Find(image, IsMagenta).count) / static_cast<float>(fullCount), c.coveredShare, 0.03f) << c.what;
        // With amount 0 nothing is drawn, so there is no inside point to sample and the pixel
        // count alone decides.
        if (c.amount > 0) {
            const glm::vec2 in = canvas.ToScreen(glm::vec2(360, 640) + c.inside);
            const glm::vec2 out = canvas.ToScreen(glm::vec2(360, 640) + c.outside);
            EXPECT_TRUE(IsMagenta(At(image, static_cast<int>(in.x), static_cast<int>(in.y)))) << c.what;
            EXPECT_FALSE(IsMagenta(At(image, static_cast<int>(out.x), static_cast<int>(out.y)))) << c.what;
        }
    }
}

TEST_F(UiTest, ItemsDrawInListOrderAndRotate) {
    AddQuad({360, 640}, {400, 400});
    AddQuad({360, 640}, {200, 200}, {0, 1, 0, 1}).rotationDegrees = 45;
    const Bitmap image = Shot(frame_);
    EXPECT_TRUE(Near(At(image, 90, 160), {0, 1, 0, 1})) << "the later item is on top";
    // A 45 degree diamond reaches further along the axes than the square would (100 × √2).
    const UiCanvas canvas(180, 320);
    // 130 along the axis lies outside an unrotated square, which ends at 100, but inside the
    // diamond, which ends at about 141.
    const glm::vec2 tip = canvas.ToScreen({360 + 130, 640});
    EXPECT_TRUE(Near(At(image, static_cast<int>(tip.x), static_cast<int>(tip.y)), {0, 1, 0, 1}));
    // The reverse check: (90, 90) would lie inside the unrotated square, but 90 + 90 = 180 is
    // beyond the diamond's 141, so the magenta quad shows.
    const glm::vec2 corner = canvas.ToScreen({360 + 90, 640 + 90});
    EXPECT_TRUE(IsMagenta(At(image, static_cast<int>(corner.x), static_cast<int>(corner.y))));
}

TEST_F(UiTest, ClipRectCutsEverythingUntilItEnds) {
    UiItem clip;
    clip.kind = UiKind::ClipBegin;
    clip.center = {360, 640};
    clip.size = {200, 200};
    frame_.ui.push_back(clip);
    // Larger than the clip on every side, so the box measured below is the clip's own: 200 × 0.25
    // = 50 pixels instead of 150.
    AddQuad({360, 640}, {600, 600});
    UiItem end;
    end.kind = UiKind::ClipEnd;
    frame_.ui.push_back(end);
    // Lies wholly below the clip rectangle, which starts at y 540, so it would vanish if the clip
    // were still in force.
    AddQuad({360, 100}, {100, 100}, {0, 1, 0, 1});
    const Bitmap image = Shot(frame_);
    const Box box = Find(image, IsMagenta);
    EXPECT_NEAR(box.Width(), 50, 1.5f);
    EXPECT_NEAR(box.Height(), 50, 1.5f);
    const glm::vec2 after = UiCanvas(180, 320).ToScreen({360, 100});
    EXPECT_TRUE(Near(At(image, static_cast<int>(after.x), static_cast<int>(after.y)), {0, 1, 0, 1})) << "drawn after the clip ended";
}

TEST_F(UiTest, ImageQuadShowsItsTexture) {
    Bitmap halves;
    halves.width = 2;
    halves.height = 2;
    // top row red, bottom row blue
    halves.rgba = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    UiItem& item = AddQuad({360, 640}, {400, 400}, {1, 1, 1, 1});
    // Nearest filtering keeps the two rows from blending, so each half of the quad has one pure
    // colour.
    item.image = renderer_->AddTexture(halves, TextureWrap::Clamp, TextureFilter::Nearest, "halves");
    ASSERT_TRUE(item.image.Valid());
    const Bitmap image = Shot(frame_);
    // The quad covers y 110 to 210, so 190 and 130 each sit well within one half.
    EXPECT_TRUE(Near(At(image, 90, 190), {1, 0, 0, 1})) << "the image's top row is at the top";
    EXPECT_TRUE(Near(At(image, 90, 130), {0, 0, 1, 1}));
}

bool IsWhiteInk(const glm::vec4& c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }

TEST_F(UiTest, TextDrawsGlyphsInsideItsBoxWithItsAlignment) {
    if (renderer_->Fonts() == nullptr) GTEST_SKIP() << "DejaVu fonts are not installed";
    // A dark sky keeps background pixels from passing IsWhiteInk.
    frame_.sky.top = frame_.sky.horizon = {0, 0, 0.3f};
    UiItem text;
    text.kind = UiKind::Text;
    text.text = "Level 12";
    text.fontSize = 80;
    text.size = {600, 200};
    text.center = {360, 640};
    text.color = {1, 1, 1, 1};
    struct Case {
        HAlign align;
        float expectedCentreX;  // window pixels at 180 wide
    };
    // Measured at the size it has on screen: 80 reference units × 0.25 = 20 pixels.
    const float width = renderer_->Fonts()->MeasureText("Level 12", 80 * 0.25f);
    // The 600 wide box covers pixels 15 to 165, so left and right aligned ink has its centre half
    // a text width in from those edges.
    const Case cases[] = {{HAlign::Centre, 90}, {HAlign::Left, 15 + width / 2}, {HAlign::Right, 165 - width / 2}};
    for (const Case& c : cases) {
        frame_.ui = {text};
        frame_.ui[0].hAlign = c.align;
        const Box ink = Find(Shot(frame_), IsWhiteInk);
        ASSERT_GT(ink.count, 20) << "some glyph pixels";
        EXPECT_NEAR(ink.CentreX(), c.expectedCentreX, 3);
        EXPECT_NEAR(ink.Width(), width, 4) << "ink is as wide as the measured text";
        EXPECT_NEAR(ink.CentreY(), 160, 6);
    }
}

TEST_F(UiTest, WrappedTextBreaksIntoLinesWithinTheBox) {
    if (renderer_->Fonts() == nullptr) GTEST_SKIP() << "DejaVu fonts are not installed";
    frame_.sky.top = frame_.sky.horizon = {0, 0, 0.3f};
    UiItem text;
    text.kind = UiKind::Text;
    text.text = "tap and drag to steer the runner";
    text.fontSize = 60;
    text.size = {400, 600};
    text.wrap = true;
    frame_.ui = {text};
    const Box wrapped = Find(Shot(frame_), IsWhiteInk);
    // The same item without wrapping gives the height of one line and the full width for
    // comparison.
    frame_.ui[0].wrap = false;
    const Box single = Find(Shot(frame_), IsWhiteInk);
    EXPECT_LE(wrapped.Width(), 100 + 1) << "within the 400 reference pixel box";
    EXPECT_GT(wrapped.Height(), 2 * single.Height()) << "more than two lines";
    EXPECT_GT(single.Width(), wrapped.Width());
}

TEST_F(UiTest, WorldTextFacesTheCameraAndIsHiddenBehindGeometry) {
    if (renderer_->Fonts() == nullptr) GTEST_SKIP() << "DejaVu fonts are not installed";
    frame_.sky.top = frame_.sky.horizon = {0, 0, 0.3f};
    frame_.fog.end = 0;
    WorldText label;
    label.position = {0, 0, 5};
    label.text = "+50";
    label.height = 1;
    frame_.worldTexts.push_back(label);
    const Box ink = Find(Shot(frame_), IsWhiteInk);
    ASSERT_GT(ink.count, 20);
    EXPECT_NEAR(ink.CentreX(), 90, 4);
    EXPECT_NEAR(ink.CentreY(), 160, 10);

    // Without the billboard the label keeps its own rotation, here half a turn about the vertical
    // axis.
    frame_.worldTexts[0].billboard = false;
    frame_.worldTexts[0].rotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
    const Box mirrored = Find(Shot(frame_), IsWhiteInk);
    // Turned glyphs fall differently on the pixel grid, so the count may differ by a fifth: 100
    // pixels allow 20.
    EXPECT_NEAR(mirrored.count, ink.count, ink.count / 5) << "a flat text seen from behind still draws";

    DrawItem wall;
    wall.mesh = renderer_->AddMesh(MakeBox({4, 4, 0.2f}), "wall");
    // At z 3 the wall stands between the camera and the label at z 5. The earlier shots prove the
    // label visible from this camera, so an empty result can be put down to the wall.
    wall.world = glm::translate(glm::mat4(1), glm::vec3(0, 0, 3));
    wall.material.color = {1, 0, 0, 1};
    frame_.items.push_back(wall);
    EXPECT_TRUE(Find(Shot(frame_), IsWhiteInk).Empty()) << "the wall in front hides the text";
}

}  // namespace
}  // namespace engine::testing
