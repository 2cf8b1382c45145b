// A small scene in the game's look (road, water, runner, bullet chain, gates, castle, HUD) drawn
// offscreen and saved as a PNG, so the style can be looked at; it also checks the image is sane.

#include "tests/engine/render/gl_fixture.hpp"

#include "engine/render/mesh_gen.hpp"
#include "engine/render/png_writer.hpp"
#include "engine/render/texture_gen.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine::testing {
namespace {

// Scale applies first, then rotation, then translation, so sizes are given along the mesh's own
// axes. The default quaternion is the identity, written w first.
glm::mat4 Trs(const glm::vec3& p, const glm::quat& q = {1, 0, 0, 0}, const glm::vec3& s = {1, 1, 1}) {
    return glm::translate(glm::mat4(1), p) * glm::mat4_cast(q) * glm::scale(glm::mat4(1), s);
}

// Pitch applies before yaw, so the tilt is about the object's own x axis and the yaw then turns it
// about the world's up axis.
glm::quat Euler(float pitch, float yaw) {
    return glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) * glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0));
}

// Build registers meshes and textures with the fixture's renderer and fills frame_ with items that
// refer to them by id; the test then draws that frame once. Build must run before the shot, since
// frame_ starts out empty.
class DemoScene : public GlTest {
protected:
    void Build() {
        Renderer& r = *renderer_;
        const MeshId road = r.AddMesh(MakePlane({6.4f, 200}, {1, 30}), "road");
        const MeshId water = r.AddMesh(MakePlane({400, 400}, {40, 40}), "water");
        const MeshId box = r.AddMesh(MakeBox({1, 1, 1}), "box");
        // The cylinder is pitched by 90 degrees to lie along z. Its front end is at 0.3 / 2 =
        // 0.15, where the stretched sphere forms the tip.
        const MeshId bullet = r.AddMesh(MeshBuilder()
                                            .Add(MakeCylinder(0.12f, 0.3f, 12), Trs({0, 0, 0}, Euler(90, 0)), {0.95f, 0.7f, 0.2f, 1})
                                            .Add(MakeSphere(0.12f, 12, 6), Trs({0, 0, 0.15f}, {1, 0, 0, 0}, {1, 1, 1.6f}), {0.85f, 0.5f, 0.2f, 1})
                                            .Take(),
                                        "bullet");
        // The capsule is 1.2 high and centred at 0.6, which puts the feet at y = 0, so the runner
        // can be placed directly on the road.
        const MeshId runner = r.AddMesh(MeshBuilder()
                                            .Add(MakeCapsule(0.35f, 1.2f), Trs({0, 0.6f, 0}), {0.2f, 0.55f, 1, 1})
                                            .Add(MakeSphere(0.3f), Trs({0, 1.5f, 0}), {1, 0.8f, 0.6f, 1})
                                            .Add(MakeBox({0.5f, 0.1f, 0.2f}), Trs({0, 1.6f, 0.25f}), {0.1f, 0.1f, 0.1f, 1})
                                            .Take(),
                                        "runner");
        MeshBuilder castle;
        castle.Add(MakeBox({8, 6, 4}), Trs({0, 3, 0}), {0.85f, 0.8f, 0.75f, 1});
        // Each tower is 9 high and centred at 4.5, so it ends at y = 9; the roof is 3 high and
        // centred at 10.5, so it starts there.
        for (float x : {-4.5f, 4.5f}) {
            castle.Add(MakeCylinder(1.4f, 9, 16), Trs({x, 4.5f, 0}), {0.8f, 0.75f, 0.7f, 1});
            castle.Add(MakeCone(1.8f, 3, 16), Trs({x, 10.5f, 0}), {0.9f, 0.25f, 0.25f, 1});
        }
        castle.Add(MakeRamp({3, 3, 2}), Trs({0, 1.5f, -2.5f}), {0.5f, 0.35f, 0.25f, 1});
        castle.Add(MakeTorus(1, 0.2f), Trs({0, 7, -2.1f}, Euler(-90, 0)), {1, 0.85f, 0.2f, 1});
        const MeshId castleMesh = r.AddMesh(castle.Take(), "castle");
        const MeshId disc = r.AddMesh(MakeDisc(1), "disc");
        const MeshId pad = r.AddMesh(MakePlane({2.4f, 4}, {1, 2}), "speed pad");
        const MeshId ring = r.AddMesh(MakeRing(0.7f, 1), "ring");

        // Repeat wrapping is needed because the texture coordinates run past 1, by mesh tiling or
        // by the offsets set below.
        const TextureId roadTexture = r.AddTexture(MakeGreyNoise(128, 0.62f, 0.05f), TextureWrap::Repeat, TextureFilter::Linear, "road");
        const TextureId waterTexture = r.AddTexture(MakeWater(128, {0.1f, 0.55f, 0.9f, 1}, {0.35f, 0.8f, 1, 1}), TextureWrap::Repeat,
                                                    TextureFilter::Linear, "water");
        const TextureId arrows = r.AddTexture(MakeArrows(64, {1, 1, 1, 1}, {1, 0.6f, 0.1f, 1}), TextureWrap::Repeat,
                                              TextureFilter::Linear, "arrows");
        // Nearest filtering keeps the edges of the squares hard.
        const TextureId checker = r.AddTexture(MakeChecker(64, 8, {1, 1, 1, 1}, {0.1f, 0.1f, 0.1f, 1}), TextureWrap::Repeat,
                                               TextureFilter::Nearest, "finish");

        FrameDesc& f = frame_;
        // From 6.5 up and 9 back, a 22 degree tilt meets the ground about 16 ahead, near z = 7,
        // with the runner in the lower part of the picture.
        f.camera.position = {0, 6.5f, -9};
        f.camera.rotation = Euler(22, 0);
        // The returned reference points into f.items, and the next add may reallocate that vector.
        // Finish changing an item before adding another.
        const auto add = [&](MeshId mesh, const glm::mat4& world, const glm::vec4& color, TextureId texture = {}) -> DrawItem& {
            DrawItem item;
            item.mesh = mesh;
            item.world = world;
            item.material.color = color;
            item.material.texture = texture;
            f.items.push_back(item);
            return f.items.back();
        };
        add(water, Trs({0, -0.6f, 80}), {1, 1, 1, 1}, waterTexture).material.uvOffset = {0.1f, 0.3f};
        add(road, Trs({0, 0, 90}), {1, 1, 1, 1}, roadTexture).material.uvScale = {1, 1};
        // The slab's top is at -0.3 + 0.29 = -0.01, just under the road surface, so the two do not
        // fight for the same depth. It shows 0.1 past the road on each side.
        add(box, Trs({0, -0.3f, 90}, {1, 0, 0, 0}, {6.6f, 0.58f, 200}), {0.95f, 0.9f, 0.8f, 1});
        // Each side gets 40 blocks, one unit long and two apart, from z = -8 to z = 70,
        // alternating red and white.
        for (float side : {-3.35f, 3.35f})
            for (int i = 0; i < 40; ++i)
                add(box, Trs({side, 0.1f, -8 + i * 2.0f}, {1, 0, 0, 0}, {0.3f, 0.3f, 1}), i % 2 == 0 ? glm::vec4(1, 0.2f, 0.2f, 1) : glm::vec4(1));
        // Raised by 0.02 so that the road does not flicker through it.
        add(pad, Trs({0, 0.02f, 6}), {1, 1, 1, 1}, arrows).material.uvOffset = {0, 0.25f};
        // The pad mesh serves again as the finish line: 2.4 * 2.65 = 6.36 wide, nearly the road's
        // 6.4, and 4 * 0.3 = 1.2 long.
        add(pad, Trs({0, 0.02f, 40}, {1, 0, 0, 0}, {2.65f, 1, 0.3f}), {1, 1, 1, 1}, checker).material.uvScale = {4, 0.5f};

        // The runner with its chain of bullets behind it.
        add(runner, Trs({0.4f, 0, 1.5f}), {1, 1, 1, 1});
        f.shadows.push_back({{0.4f, 0, 1.5f}, 0.6f});
        // The chain runs from z = 0.8 back to about -6.8, still in front of the camera at -9. The
        // same sine drives both sideways position and yaw, and each shadow is dropped to y = 0
        // below its bullet.
        for (int i = 0; i < 24; ++i) {
            const glm::vec3 at(0.4f + 0.35f * std::sin(i * 0.4f), 0.25f, 0.8f - i * 0.33f);
            add(bullet, Trs(at, Euler(0, 10.0f * std::sin(i * 0.4f))), {1, 1, 1, 1});
            f.shadows.push_back({{at.x, 0, at.z}, 0.18f});
        }

        // Power gates: translucent panels with their numbers.
        texts_ = {"+50", "x2", "-30", "LEVEL 12", "1250", "Tap to play"};
        // Panels 3 wide centred at 1.6 either side of the middle leave a gap of 0.2 between them.
        for (int side = 0; side < 2; ++side) {
            const float x = side == 0 ? -1.6f : 1.6f;
            const glm::vec4 color = side == 0 ? glm::vec4(0.2f, 0.6f, 1, 0.55f) : glm::vec4(0.2f, 1, 0.4f, 0.55f);
            DrawItem& panel = add(box, Trs({x, 1.6f, 14}, {1, 0, 0, 0}, {3, 3.2f, 0.1f}), color);
            // Set before the next add, while panel still refers to a live element.
            panel.material.blend = true;
            add(box, Trs({x * 2 - (side == 0 ? -1.5f : 1.5f) * 0, 1.6f, 14}, {1, 0, 0, 0}, {0.2f, 3.4f, 0.2f}), {1, 1, 1, 1});
            WorldText label;
            // The panel's near face is at 14 - 0.05 = 13.95, so the label at 13.9 sits just in
            // front of it.
            label.position = {x, 1.8f, 13.9f};
            label.text = texts_[static_cast<std::size_t>(side)];
            label.height = 1.3f;
            f.worldTexts.push_back(label);
        }
        DrawItem& hazard = add(box, Trs({-1.2f, 0.6f, 26}, Euler(0, 30), {1.2f, 1.2f, 1.2f}), {0.55f, 0.35f, 0.2f, 1});
        hazard.material.texture = {};
        // Pitching by -90 degrees turns the flat ring's upper side towards the camera.
        add(ring, Trs({1.5f, 1.0f, 30}, Euler(-90, 0)), {1, 0.85f, 0.1f, 1}).material.emissive = 0.6f;
        // Scaled to 0.7, the disc fills the ring's hole. It lies 0.01 further back so that the
        // ring wins where they meet.
        add(disc, Trs({1.5f, 1.0f, 30.01f}, Euler(-90, 0), {0.7f, 0.7f, 0.7f}), {1, 0.3f, 0.3f, 1});
        add(castleMesh, Trs({0, 0, 70}, Euler(0, 180)), {1, 1, 1, 1});
        // The scatter comes from sines and cosines of the index rather than random numbers, so
        // each run draws the same picture.
        for (int i = 0; i < 30; ++i)
            f.particles.push_back({{std::sin(i * 1.7f) * 1.5f, 1.5f + std::cos(i * 2.3f), 10 + i * 0.1f}, 0.15f, {1, 0.9f, 0.3f, 0.9f}});

        // HUD on the reference canvas.
        UiItem bar;
        // HUD positions are in reference units with y up, so 1180 of 1280 is near the top. At 360
        // by 640 they are halved.
        bar.center = {360, 1180};
        bar.size = {440, 36};
        bar.color = {0.1f, 0.15f, 0.3f, 0.6f};
        f.ui.push_back(bar);
        // The first push stored a copy, so the same variable can now become the filled part drawn
        // over the background: 0.6 of 440, or 264 units.
        bar.color = {1, 0.8f, 0.1f, 1};
        bar.fill = FillMode::Horizontal;
        bar.fillAmount = 0.6f;
        f.ui.push_back(bar);
        UiItem text;
        text.kind = UiKind::Text;
        text.center = {360, 1235};
        text.size = {600, 60};
        text.fontSize = 44;
        text.text = texts_[3];
        f.ui.push_back(text);
        UiItem coin;
        coin.center = {560, 1110};
        coin.size = {48, 48};
        coin.color = {1, 0.8f, 0.1f, 1};
        coin.fill = FillMode::Radial;
        coin.fillAmount = 0.8f;
        f.ui.push_back(coin);
        // Reuses the level text's item, so fields not set here keep their earlier values.
        text.center = {640, 1110};
        text.size = {110, 50};
        text.fontSize = 38;
        text.hAlign = HAlign::Left;
        text.text = texts_[4];
        f.ui.push_back(text);
        text.center = {360, 200};
        text.size = {600, 80};
        text.fontSize = 56;
        // Must be set back, or the left alignment of the coin count would carry over.
        text.hAlign = HAlign::Centre;
        text.color = {1, 1, 1, 1};
        text.text = texts_[5];
        f.ui.push_back(text);
    }

    // Filled before the labels are built and not changed afterwards, so the strings outlive the
    // drawing of frame_.
    std::vector<std::string> texts_;
    FrameDesc frame_;
};

TEST_F(DemoScene, RendersAndSavesAScreenshot) {
    Build();
    // Half the reference canvas in both directions, so the HUD keeps its proportions and nothing
    // is cropped.
    const Bitmap image = Shot(frame_, 360, 640);
    // A skipped item would leave a hole in the picture without failing the other checks.
    EXPECT_EQ(renderer_->Stats().skippedItems, 0);
    // The frame has 118 mesh items, 80 of them kerb blocks and 24 bullets, so drawing them one by
    // one would far exceed this limit.
    EXPECT_LT(renderer_->Stats().drawCalls, 30) << "instancing keeps the call count small";
    // Road in the lower middle, sky at the top.
    const glm::vec4 sky = At(image, 180, 635);
    // Row 635 counts from the bottom. The level text's box ends near row 632, so the sample misses
    // it.
    EXPECT_GT(sky.b, sky.r) << "the sky is blue";
    // The image stays in the temporary directory for viewing, and a later run writes over it.
    const std::string path = (std::filesystem::temp_directory_path() / "trailshot_render_scene.png").string();
    std::string error;
    ASSERT_TRUE(WritePng(path, image.width, image.height, image.rgba, error)) << error;
    // The file holds exactly the rendered pixels, compressed.
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    // Uncompressed, the pixels alone would take 360 * 640 * 4 = 921600 bytes.
    EXPECT_LT(bytes.size(), static_cast<std::size_t>(360 * 640 * 4));
    int width = 0, height = 0;
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(DecodePng(bytes, width, height, back, error)) << error;
    EXPECT_EQ(width, 360);
    EXPECT_EQ(height, 640);
    EXPECT_TRUE(back == image.rgba) << "the pixels read back unchanged";
}

}  // namespace
}  // namespace engine::testing
