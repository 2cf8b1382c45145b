// The 3D side of the renderer checked on real (software) GL: handedness, sky, culling, blending
// and instancing.

#include "tests/engine/render/gl_fixture.hpp"

#include "engine/render/camera_math.hpp"
#include "engine/render/mesh_gen.hpp"
#include "engine/util/log.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::testing {
namespace {

// Applied right to left: scale first, then rotation, then translation, so scaling follows the
// model's own axes and does not move its position. The quaternion is written w first, which makes
// {1, 0, 0, 0} the identity.
glm::mat4 Trs(const glm::vec3& p, const glm::quat& q = {1, 0, 0, 0}, const glm::vec3& s = {1, 1, 1}) {
    return glm::translate(glm::mat4(1), p) * glm::mat4_cast(q) * glm::scale(glm::mat4(1), s);
}

// A positive angle turns +z toward +x.
glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

constexpr glm::vec4 kRed{1, 0, 0, 1};

// The bounds are loose so that red darkened by shading still passes, while white or grey fails on
// its green and blue.
bool IsRed(const glm::vec4& c) { return c.r > 0.6f && c.g < 0.25f && c.b < 0.25f; }

// Mean x of the red pixels, or -1 when there are none.
float RedCentreX(const Bitmap& image) {
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (IsRed(image.Pixel(x, y))) {
                sum += x;
                ++count;
            }
    // Column numbers are never negative, so -1 cannot be mistaken for a position, and returning it
    // early avoids dividing by zero.
    return count == 0 ? -1.0f : static_cast<float>(sum / count);
}

class SceneTest : public GlTest {
protected:
    // This hides the fixture's static function of the same name, so it has to call that one itself
    // to get a window and renderer.
    static void SetUpTestSuite() {
        GlTest::SetUpTestSuite();
        box_ = {};  // ids of an earlier renderer mean nothing to this one
        plane_ = {};
    }
    void SetUp() override {
        GlTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function. Without this
        // check the lines below would use a null renderer_.
        if (IsSkipped() || HasFatalFailure()) return;
        // Meshes are uploaded once and reused by later tests of the suite; frame_, in contrast, is
        // new for each test.
        if (!box_.Valid()) box_ = renderer_->AddMesh(MakeBox({1, 1, 1}), "box");
        if (!plane_.Valid()) plane_ = renderer_->AddMesh(MakePlane({2, 2}), "plane");
        frame_.fog.end = 0;  // no fog unless a test asks for it
    }

    // The mesh is a unit box centred on its origin, so size is the edge length and at is the
    // centre.
    void AddBox(const glm::vec3& at, const glm::vec4& color, float size = 1) {
        DrawItem item;
        item.mesh = box_;
        item.world = Trs(at, {1, 0, 0, 0}, glm::vec3(size));
        item.material.color = color;
        frame_.items.push_back(item);
    }

    static inline MeshId box_{};
    static inline MeshId plane_{};
    FrameDesc frame_;
};

TEST_F(SceneTest, BoxAtPlusZIsInFrontOfAnUnrotatedCameraAndTheSkyIsAbove) {
    AddBox({0, 0, 5}, kRed);
    const Bitmap image = Shot(frame_);
    EXPECT_TRUE(IsRed(At(image, 90, 160))) << "centre is not red";
    // The top edge of a 60 degree view looks 30 degrees up: the gradient is 0.5^0.7 of the way up.
    const glm::vec3 sky = glm::mix(frame_.sky.horizon, frame_.sky.top, std::pow(0.5f, 0.7f));
    EXPECT_TRUE(Near(At(image, 90, 319), glm::vec4(sky, 1), 0.05f));
    EXPECT_TRUE(Near(At(image, 90, 0), glm::vec4(frame_.sky.horizon, 1), 0.05f)) << "below the horizon";
}

TEST_F(SceneTest, WindowFramebufferReadsBackAtTheDrawableSize) {
    AddBox({0, 0, 5}, kRed);
    // ReadPixels takes its image from the latest render, here the window instead of the offscreen
    // target that Shot uses.
    renderer_->Render(frame_, window_->DrawableWidth(), window_->DrawableHeight());
    Bitmap image;
    ASSERT_TRUE(renderer_->ReadPixels(image));
    EXPECT_EQ(image.width, window_->DrawableWidth());
    EXPECT_EQ(image.height, window_->DrawableHeight());
    EXPECT_TRUE(IsRed(At(image, image.width / 2, image.height / 2)));
    EXPECT_FALSE(IsRed(At(image, image.width / 2, image.height - 1))) << "rows are top first";
}

TEST_F(SceneTest, HandednessOfTheView) {
    struct Case {
        const char* what;
        glm::quat cameraRotation;
        glm::vec3 boxAt;
        float expectedX;  // mean x of the red pixels on a 180 wide image; -1: not visible
    };
    // A 60 degree vertical view on 320 rows has a focal length of 160 / tan 30, about 277 pixels.
    // A box at x = 1, z = 6 thus appears near 90 + 277 / 6 = 136, and its mirror image near 44.
    // The tolerance of 20 absorbs the perspective of the box's visible sides.
    const Case cases[] = {
        {"+x is on the right", {1, 0, 0, 0}, {1, 0, 6}, 136},
        {"-x is on the left", {1, 0, 0, 0}, {-1, 0, 6}, 44},
        {"behind the camera is not drawn", {1, 0, 0, 0}, {0, 0, -5}, -1},
        {"yaw 90 looks along +x", Yaw(90), {5, 0, 0}, 90},
        {"yaw 90 has -z on its right", Yaw(90), {6, 0, -1}, 136},
        {"yaw 180 looks along -z", Yaw(180), {0, 0, -5}, 90},
    };
    for (const Case& c : cases) {
        // Removes the previous case's box, which would otherwise pull the mean toward it.
        frame_.Clear();
        frame_.camera.rotation = c.cameraRotation;
        AddBox(c.boxAt, kRed, 0.5f);
        const float x = RedCentreX(Shot(frame_));
        if (c.expectedX < 0) EXPECT_LT(x, 0) << c.what;
        else EXPECT_NEAR(x, c.expectedX, 20) << c.what;
    }
}

TEST_F(SceneTest, BackFacesAreCulledUnlessDoubleSided) {
    struct Case {
        const char* what;
        float pitch;  // about x: -90 turns the plane's +y normal toward the camera (-z)
        bool doubleSided;
        bool visible;
    };
    const Case cases[] = {
        {"facing the camera", -90, false, true},
        {"facing away", 90, false, false},
        {"facing away, double-sided", 90, true, true},
    };
    for (const Case& c : cases) {
        frame_.Clear();
        DrawItem item;
        item.mesh = plane_;
        item.world = Trs({0, 0, 4}, glm::angleAxis(glm::radians(c.pitch), glm::vec3(1, 0, 0)));
        item.material.color = kRed;
        // Unlit keeps the red independent of the light direction, so a pixel that is not red means
        // the face was not drawn.
        item.material.unlit = true;
        item.material.doubleSided = c.doubleSided;
        frame_.items.push_back(item);
        EXPECT_EQ(IsRed(At(Shot(frame_), 90, 160)), c.visible) << c.what;
    }
}

TEST_F(SceneTest, BlendedQuadMixesWithWhatIsBehindItWhateverTheListOrder) {
    // Both list orders must give the same picture. If the near quad were drawn first, it would mix
    // with the sky instead of the white box.
    for (bool nearFirst : {false, true}) {
        frame_.Clear();
        DrawItem back;
        back.mesh = box_;
        // The box spans z from 5 to 11, entirely behind the quad at 3, and covers the centre of
        // the view.
        back.world = Trs({0, 0, 8}, {1, 0, 0, 0}, glm::vec3(6));
        back.material.color = {1, 1, 1, 1};
        back.material.unlit = true;
        DrawItem front;
        front.mesh = plane_;
        front.world = Trs({0, 0, 3}, glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
        front.material.color = {0, 0, 1, 0.5f};
        front.material.unlit = true;
        front.material.blend = true;
        if (nearFirst) frame_.items = {front, back};
        else frame_.items = {back, front};
        // Half blue over white gives 0.5 x 0 + 0.5 x 1 = 0.5 for red and green, and 1 for blue.
        EXPECT_TRUE(Near(At(Shot(frame_), 90, 160), {0.5f, 0.5f, 1, 1})) << (nearFirst ? "near item listed first" : "far item first");
    }
}

TEST_F(SceneTest, ItemsSharingMeshAndMaterialAreOneInstancedDraw) {
    // The comma operator renders the empty frame first and then reads its statistics. Subtracting
    // this baseline leaves only the calls that the added items cause.
    const int emptyCalls = (Shot(frame_), renderer_->Stats().drawCalls);
    // Centres run from -2.7 to 2.7 in steps of 0.6. At z = 12 the view reaches about 3.9 to each
    // side, so the whole grid is visible.
    for (int i = 0; i < 100; ++i) AddBox({(i % 10 - 4.5f) * 0.6f, (i / 10 - 4.5f) * 0.6f, 12}, {i / 100.0f, 0.5f, 1, 1}, 0.3f);
    const Bitmap image = Shot(frame_);
    EXPECT_EQ(renderer_->Stats().drawCalls - emptyCalls, 1) << "100 boxes of different colours";
    EXPECT_EQ(renderer_->Stats().instances, 100);
    EXPECT_GE(renderer_->Stats().triangles, 100 * 12);

    // Blending moves item 7 to a batch of its own, and unlit does the same for item 8. The
    // remaining 98 still share one call, which makes 3. The default TextureId set on item 8 means
    // no texture and is not what splits it off.
    frame_.items[7].material.blend = true;
    frame_.items[8].material.texture = TextureId{};
    frame_.items[8].material.unlit = true;
    Shot(frame_);
    EXPECT_EQ(renderer_->Stats().drawCalls - emptyCalls, 3) << "one blended and one unlit item split off";
}

TEST_F(SceneTest, MalformedMeshIsRefusedWithItsNameAndUnknownMeshesAreSkipped) {
    MeshData broken = MakeBox({1, 1, 1});
    broken.normals.pop_back();
    // Capturing has to begin before the refused calls, because the checks read what those calls
    // log.
    Log::Capture log;
    EXPECT_FALSE(renderer_->AddMesh(broken, "crate").Valid());
    EXPECT_TRUE(log.Contains("crate", LogLevel::Error)) << log.Text();
    EXPECT_TRUE(log.Contains("normals", LogLevel::Error)) << log.Text();

    // A 4 x 4 RGBA texture needs 64 bytes, so 10 must be refused.
    const std::vector<std::uint8_t> tooShort(10);
    EXPECT_FALSE(renderer_->AddTexture(4, 4, tooShort, TextureWrap::Clamp, TextureFilter::Nearest, "road").Valid());
    EXPECT_TRUE(log.Contains("road", LogLevel::Error)) << log.Text();

    DrawItem ghost;
    ghost.mesh = MeshId{9999};
    // The unknown mesh is listed before the box, so the red centre shows that drawing continues
    // after a skipped item.
    frame_.items.push_back(ghost);
    AddBox({0, 0, 5}, kRed);
    EXPECT_TRUE(IsRed(At(Shot(frame_), 90, 160)));
    EXPECT_EQ(renderer_->Stats().skippedItems, 1);
}

TEST_F(SceneTest, TexturedMaterialShowsTheTextureScaledAndScrolled) {
    Bitmap checker;
    checker.width = 2;
    checker.height = 1;
    checker.rgba = {255, 0, 0, 255, 0, 0, 255, 255};  // red | blue
    // Nearest filtering keeps the two texels pure; the sampled points lie close enough to their
    // border for linear filtering to mix them. Repeat is needed for the scrolling below.
    const TextureId texture = renderer_->AddTexture(checker, TextureWrap::Repeat, TextureFilter::Nearest, "halves");
    ASSERT_TRUE(texture.Valid());
    DrawItem wall;
    wall.mesh = plane_;
    // Scaled to 6 units wide at distance 1.5, the wall more than fills the view. Only u from about
    // 0.42 to 0.58 is visible, with the red and blue border in the middle.
    wall.world = Trs({0, 0, 1.5f}, glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)), {3, 1, 3});
    wall.material.texture = texture;
    wall.material.unlit = true;
    frame_.items.push_back(wall);
    Bitmap image = Shot(frame_);
    // Seen from the front, the plane's +x runs to the right: u = 0 (red) on the left.
    EXPECT_TRUE(Near(At(image, 40, 160), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(At(image, 140, 160), {0, 0, 1, 1}));
    // Column 40 shows u of about 0.455; adding 0.5 gives 0.955, which falls in the blue half.
    frame_.items[0].material.uvOffset = {0.5f, 0};
    image = Shot(frame_);
    EXPECT_TRUE(Near(At(image, 40, 160), {0, 0, 1, 1})) << "scrolled by half";
}

TEST_F(SceneTest, FogFadesFarItemsToTheFogColour) {
    frame_.fog = {{0, 1, 0}, 10, 20};
    // The front of this box is at z = 50, well past the fog end of 20, so none of its red may
    // remain.
    AddBox({0, 0, 60}, kRed, 20);
    EXPECT_TRUE(Near(At(Shot(frame_), 90, 160), {0, 1, 0, 1}));
}

TEST_F(SceneTest, ShadowsAndParticlesDrawInOneCallEach) {
    // Baseline without shadows or particles, taken before the frame is filled.
    const int emptyCalls = (Shot(frame_), renderer_->Stats().drawCalls);
    frame_.camera.position = {0, 3, 0};
    frame_.camera.rotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));  // pitch down
    for (int i = 0; i < 20; ++i) frame_.shadows.push_back({{0, 0, 4 + i * 0.5f}, 0.4f});
    // All 50 particles share one position, so they overlap into a solid yellow at a point that can
    // be sampled.
    for (int i = 0; i < 50; ++i) frame_.particles.push_back({{0, 1, 5}, 0.2f, {1, 1, 0, 1}});
    const Bitmap image = Shot(frame_);
    EXPECT_EQ(renderer_->Stats().drawCalls - emptyCalls, 2);
    // WorldToScreen gives y upward from the bottom, as At expects. The particle is about 21.8
    // degrees below the horizontal and the camera looks 30 down, so it appears some 40 pixels
    // above the centre, near y = 200.
    const glm::vec4 particle = At(image, 90, static_cast<int>(WorldToScreen(frame_.camera, {0, 1, 5}, 180, 320).y));
    EXPECT_TRUE(particle.r > 0.8f && particle.g > 0.8f && particle.b < 0.4f) << "yellow particle";
}

}  // namespace
}  // namespace engine::testing
