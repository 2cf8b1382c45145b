// Pictures of one model on a transparent background: framed to the model, trimmed to it, and
// the grey variant.
#include "engine/render/icon_render.hpp"
#include "engine/render/mesh_gen.hpp"
#include "tests/engine/render/gl_fixture.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::testing {
namespace {

class IconRenderTest : public GlTest {
protected:
    // A long red bar with a blue block on its right end: which way round the picture is shows.
    static MeshData Bar() {
        MeshBuilder b;
        // MakeBox takes full sizes, so the red bar spans x from -1.5 to 1.5. The blue block below
        // spans 1.35 to 1.85 and overlaps the bar, leaving no gap in the outline.
        b.Add(MakeBox({3, 0.5f, 0.5f}), glm::mat4(1), {0.9f, 0.1f, 0.1f, 1});
        b.Add(MakeBox({0.5f, 0.8f, 0.6f}), glm::translate(glm::mat4(1), {1.6f, 0, 0}), {0.1f, 0.2f, 0.9f, 1});
        return b.Take();
    }
    static float Alpha(const Bitmap& image, int x, int y) { return image.Pixel(x, y).a; }
    // How many columns of the picture the model covers.
    static int CoveredColumns(const Bitmap& image) {
        int columns = 0;
        for (int x = 0; x < image.width; ++x)
            for (int y = 0; y < image.height; ++y)
                if (Alpha(image, x, y) > 0.5f) {
                    ++columns;
                    // Leaving the column at its first covered pixel keeps it from being counted
                    // more than once.
                    break;
                }
        return columns;
    }
};

TEST_F(IconRenderTest, ALongModelFillsAWidePictureOnTransparencyTrimmedToItsOutline) {
    const MeshData bar = Bar();
    const MeshId mesh = renderer_->AddMesh(bar, "bar");
    IconView view;
    view.size = 128;
    Bitmap icon;
    // The mesh is passed twice: the id names the uploaded copy to draw, while the vertex data is
    // what decides whether there is anything to frame, as the last check of this test shows.
    ASSERT_TRUE(RenderIcon(*renderer_, mesh, bar, view, icon));

    // The limit is the requested size plus 4 pixels on each side.
    EXPECT_LE(icon.width, 128 + 2 * 4);
    EXPECT_GT(icon.width, 2 * icon.height) << "a bar 3.5 long and 0.8 tall gives a wide picture";
    EXPECT_GT(CoveredColumns(icon), icon.width * 9 / 10) << "trimmed: the model spans the picture";
    EXPECT_FLOAT_EQ(Alpha(icon, 0, 0), 0) << "the corners show what is behind";
    EXPECT_FLOAT_EQ(Alpha(icon, icon.width - 1, icon.height - 1), 0);
    // One third across lies well inside the red part, since blue begins only about 85% of the way
    // along the model.
    const glm::vec4 middle = icon.Pixel(icon.width / 3, icon.height / 2);
    EXPECT_GT(middle.a, 0.99f);
    EXPECT_GT(middle.r, middle.b + 0.3f) << "the red bar is in the middle";
    // Six pixels in from the edge gets past the transparent margin and the softened outline but
    // stays within the blue block.
    const glm::vec4 right = icon.Pixel(icon.width - 6, icon.height / 2);
    EXPECT_GT(right.b, right.r + 0.3f) << "the blue end is on the right, as the model's +x";

    IconView turned = view;
    // A quarter turn about z carries the model's long x axis onto y.
    turned.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    Bitmap upright;
    ASSERT_TRUE(RenderIcon(*renderer_, mesh, bar, turned, upright));
    EXPECT_GT(upright.height, 2 * upright.width) << "turned upright, the picture turns tall";

    // The mesh id is still valid here; the empty vertex data alone must cause the refusal.
    EXPECT_FALSE(RenderIcon(*renderer_, mesh, MeshData{}, view, icon)) << "an empty model gives no picture";
}

TEST_F(IconRenderTest, TheGreyVariantKeepsTheOutlineAndShadingWithoutColour) {
    const MeshData bar = Bar();
    const MeshId mesh = renderer_->AddMesh(bar, "bar");
    Bitmap icon;
    ASSERT_TRUE(RenderIcon(*renderer_, mesh, bar, IconView{}, icon));
    // MakeGrey changes the bitmap in place, so it works on a copy and icon stays available for
    // comparison.
    Bitmap grey = icon;
    // The last value is the share of the original colour to keep; 0 makes red, green and blue
    // equal in every pixel.
    MakeGrey(grey, {0.1f, 0.9f, {1, 1, 1}, 0});
    ASSERT_EQ(grey.rgba.size(), icon.rgba.size());
    // Pixels are four bytes in RGBA order, so i is the red byte and i + 3 the alpha.
    for (std::size_t i = 0; i < grey.rgba.size(); i += 4) {
        ASSERT_EQ(grey.rgba[i + 3], icon.rgba[i + 3]) << "alpha kept";
        ASSERT_EQ(grey.rgba[i], grey.rgba[i + 1]);
        ASSERT_EQ(grey.rgba[i + 1], grey.rgba[i + 2]);
    }
    const glm::vec4 redGrey = grey.Pixel(grey.width / 3, grey.height / 2);
    const glm::vec4 blueGrey = grey.Pixel(grey.width - 6, grey.height / 2);
    // With equal channels, red alone stands for the brightness.
    EXPECT_NE(redGrey.r, blueGrey.r) << "brightness tells the parts apart";

    Bitmap hint = icon;
    MakeGrey(hint, {0.1f, 0.9f, {1, 1, 1}, 0.25f});
    const glm::vec4 redHint = hint.Pixel(hint.width / 3, hint.height / 2);
    EXPECT_GT(redHint.r, redHint.b + 0.05f) << "a kept share of the colour still shows";
}

}  // namespace
}  // namespace engine::testing
