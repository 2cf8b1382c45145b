// Draws every model in a grid, the four castles, and a short stretch of road in play, with the
// engine's renderer, and saves them as PNGs under the temporary folder so the look can be
// checked by eye. The checks here only make sure the pictures are whole and colourful.

#include "tests/engine/render/gl_fixture.hpp"

#include "content/models/models.hpp"
#include "content/models/palette.hpp"

#include "engine/render/png_writer.hpp"

#include <glm/common.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace trailshot::models {
namespace {

using engine::DrawItem;
using engine::FrameDesc;
using engine::Bitmap;

// Renders scenes of registered models off one fixture and checks the pictures with a few numbers.
// SetUp uploads the library's meshes and a handful of textures and keeps their renderer ids by
// name; a test then fills the shared frame_ through Add and Label, sets the camera, and hands the
// frame to Shot. Renderer statistics are read after that shot, then Save writes the PNG and
// ColourfulShare measures it. Trs builds the placements: scale first, then yaw about Y, then
// translation, so a position is not affected by its own yaw or scale.
glm::mat4 Trs(const glm::vec3& p, float yawDegrees = 0, const glm::vec3& s = {1, 1, 1}) {
    return glm::translate(glm::mat4(1), p) * glm::mat4_cast(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0))) *
           glm::scale(glm::mat4(1), s);
}

class Gallery : public engine::testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // A skip raised in the base SetUp ends only that function, so this check is what stops the
        // uploads below in a skipped test.
        if (IsSkipped()) return;
        // Mesh ids run from 1 to MeshCount inclusive, so registration has to come before the loop
        // that walks them.
        RegisterModels(library_);
        // Upload everything the library holds, keyed by name.
        for (std::uint32_t id = 1; id <= library_.MeshCount(); ++id) {
            const std::string& name = library_.MeshName({id});
            meshes_[name] = renderer_->AddMesh(*library_.Mesh({id}), name);
        }
        // Each name here must be registered, because the lookup result is dereferenced directly. A
        // test that wants another texture has to add it to this list, or textures_.at throws.
        for (std::string_view name : {kTexRoad, kTexSlopeArrows, kTexWater, kTexLockedGun, kTexChecker}) {
            const auto* t = library_.Texture(library_.FindTexture(name));
            textures_[std::string(name)] = renderer_->AddTexture(t->image, t->wrap, t->filter, name);
        }
        frame_.sky.top = glm::vec3(palette::kSkyTop);
        frame_.sky.horizon = glm::vec3(palette::kSkyHorizon);
        frame_.fog.color = glm::vec3(palette::kFog);
        frame_.fog.start = 80;
        frame_.fog.end = 260;
    }

    // Appends one item to frame_ and returns a reference into the items vector. The next Add may
    // reallocate that vector, so finish changing the material before adding anything else. A mesh
    // name that was not uploaded throws from at().
    DrawItem& Add(std::string_view mesh, const glm::mat4& world, const glm::vec4& color = {1, 1, 1, 1}) {
        DrawItem item;
        item.mesh = meshes_.at(std::string(mesh));
        item.world = world;
        item.material.color = color;
        // Blending is chosen by alpha, by "panel" anywhere in the mesh name, or for the glass
        // pane, so a new see-through mesh drawn with opaque colour needs to match one of these.
        if (color.a < 1 || mesh.find("panel") != std::string_view::npos || mesh == kGlassPane) item.material.blend = true;
        frame_.items.push_back(item);
        return frame_.items.back();
    }

    void Label(std::string_view text, const glm::vec3& at, float height) {
        engine::WorldText label;
        label.position = at;
        label.text = text;
        label.height = height;
        label.color = {0.1f, 0.12f, 0.2f, 1};
        frame_.worldTexts.push_back(label);
    }

    void Save(const Bitmap& image, const std::string& file) {
        const std::string path = (std::filesystem::temp_directory_path() / file).string();
        std::string error;
        // A fatal failure here returns from Save only; the calling test carries on with its
        // remaining checks.
        ASSERT_TRUE(engine::WritePng(path, image.width, image.height, image.rgba, error)) << error;
        std::printf("saved %s\n", path.c_str());
    }

    // Distinct strong hues in the picture: a finished bright look has many.
    static int ColourfulShare(const Bitmap& image) {
        int vivid = 0;
        for (int y = 0; y < image.height; y += 4)
            for (int x = 0; x < image.width; x += 4) {
                const glm::vec4 c = image.Pixel(x, y);
                const float hi = glm::max(c.r, glm::max(c.g, c.b)), lo = glm::min(c.r, glm::min(c.g, c.b));
                // The spread between strongest and weakest channel stands for vividness: (0.9,
                // 0.5, 0.4) spreads 0.5 and counts, (0.8, 0.7, 0.6) spreads 0.2 and does not, and
                // greys spread 0.
                if (hi - lo > 0.35f) ++vivid;
            }
        // Whole percent of the sampled pixels, rounded down. A 1600x1200 picture gives 400 * 300 =
        // 120000 samples, so passing "greater than 10" takes 13200 vivid ones. Both sides must be
        // at least 4 pixels, or the divisor is zero.
        return vivid * 100 / ((image.width / 4) * (image.height / 4));
    }

    engine::MeshLibrary library_;
    std::unordered_map<std::string, engine::MeshId> meshes_;
    std::unordered_map<std::string, engine::TextureId> textures_;
    FrameDesc frame_;
    std::vector<std::string> labels_;
};

TEST_F(Gallery, EveryModelInAGrid) {
    std::vector<std::string> names;
    for (std::uint32_t id = 1; id <= library_.MeshCount(); ++id) {
        const std::string& name = library_.MeshName({id});
        // rfind with position 0 is a starts-with test; the castle pieces are left to the castle
        // picture.
        if (name.rfind("castle_", 0) != 0) names.push_back(name);
    }
    const int columns = 10;
    const float cell = 3.2f;
    // Rounds up so a part-filled last row counts: 23 names give (23 + 9) / 10 = 3 rows.
    const int rows = (static_cast<int>(names.size()) + columns - 1) / columns;
    // Reserving up front keeps push_back from moving the strings, so a view of an earlier label
    // stays valid while later ones are added.
    labels_.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const engine::MeshData& mesh = *library_.Mesh(library_.FindMesh(names[i]));
        // The box starts inside out so the first vertex sets both corners.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const glm::vec3& p : mesh.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
        const glm::vec3 size = hi - lo;
        // The longest side becomes 2.3, inside the 3.2 cell: a 4 x 2 x 1 mesh is scaled by 0.575.
        // Using the longest side also keeps flat meshes from dividing by zero.
        const float scale = 2.3f / glm::max(size.x, glm::max(size.y, size.z));
        const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        // Columns are centred on x = 0, from -14.4 to 14.4, and row 0 gets the greatest y so the
        // names read downward from the top.
        const glm::vec3 at((static_cast<float>(col) - (columns - 1) / 2.0f) * cell, (static_cast<float>(rows - 1 - row)) * cell, 0);
        // Turned three-quarters toward the camera and tipped to show the top.
        const glm::mat4 world = glm::translate(glm::mat4(1), at) *
                                glm::mat4_cast(glm::angleAxis(glm::radians(18.0f), glm::vec3(1, 0, 0)) *
                                               glm::angleAxis(glm::radians(-35.0f), glm::vec3(0, 1, 0))) *
                                glm::scale(glm::mat4(1), glm::vec3(scale)) * glm::translate(glm::mat4(1), -(lo + hi) * 0.5f);
        DrawItem& item = Add(names[i], world);
        if (names[i] == kRoadSurface) item.material.texture = textures_.at(std::string(kTexRoad));
        if (names[i] == kSlopeOrangeArrows) item.material.texture = textures_.at(std::string(kTexSlopeArrows));
        if (names[i] == kWaterPlane) item.material.texture = textures_.at(std::string(kTexWater));
        labels_.push_back(names[i]);
        Label(labels_.back(), at + glm::vec3(0, -1.45f, 1.5f), 0.28f);
    }
    // Half the height between the lowest and highest row centres, so three rows put the camera at
    // y = 3.2.
    frame_.camera.position = {0, (static_cast<float>(rows) - 1) * cell / 2, 40};
    frame_.camera.rotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
    frame_.camera.fovYDegrees = 42;
    frame_.fog.start = frame_.fog.end = 0;
    const Bitmap image = Shot(frame_, 1600, 1200);
    EXPECT_EQ(renderer_->Stats().skippedItems, 0);
    // One instance per name shows that each listed model reached the renderer.
    EXPECT_EQ(renderer_->Stats().instances, static_cast<int>(names.size()));
    Save(image, "trailshot_models_gallery.png");
    EXPECT_GT(ColourfulShare(image), 10);
}

TEST_F(Gallery, TheFourCastles) {
    for (int model = 0; model < kCastleCount; ++model) {
        const CastleModel castle = CastleLayout(model);
        // 1.5 is the middle of indices 0 to 3, giving x = -33, -11, 11 and 33; another castle
        // count needs another offset.
        const glm::vec3 at((static_cast<float>(model) - 1.5f) * 22, 0, 0);
        const glm::mat4 place = Trs(at, -20);
        Add(castle.base, place);
        for (const CastlePart& part : castle.parts) {
            // Part positions are in the castle's own space, so multiplying by place turns and
            // moves them with the base; a guard's offset is added to its part before that.
            Add(part.mesh, place * Trs(part.position));
            if (part.hasGuard) Add(kGuard, place * Trs(part.position + part.guardOffset));
        }
    }
    frame_.camera.position = {0, 14, 62};
    // The pitch is applied first, about the camera's own X axis, and the half turn then faces it
    // back along -z. From y = 14 at distance 62, the 8 degree tilt meets z = 0 at a height of
    // about 5.3.
    frame_.camera.rotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)) *
                             glm::angleAxis(glm::radians(8.0f), glm::vec3(1, 0, 0));
    frame_.camera.fovYDegrees = 45;
    const Bitmap image = Shot(frame_, 1600, 800);
    EXPECT_EQ(renderer_->Stats().skippedItems, 0);
    Save(image, "trailshot_models_castles.png");
    EXPECT_GT(ColourfulShare(image), 10);
}

TEST_F(Gallery, ARoadInPlay) {
    namespace p = palette;
    // Water far below, the road on top of it.
    Add(kWaterPlane, Trs({0, -4.5f, 60}, 0, {40, 1, 40})).material.texture = textures_.at(std::string(kTexWater));
    // back() is still the water plane, as nothing has been added since.
    frame_.items.back().material.uvScale = {20, 20};
    const float length = 110;
    Add(kRoadStraight, Trs({0, 0, -10}, 0, {1, 1, length}));
    // The slight lift keeps the surface from competing for depth with faces at y = 0.
    DrawItem& surface = Add(kRoadSurface, Trs({0, 0.004f, -10}, 0, {1, 1, length}));
    surface.material.texture = textures_.at(std::string(kTexRoad));
    // Tied to length so the texture density holds when the road is resized: 110 / 8 = 13.75.
    surface.material.uvScale = {1, length / 8};
    // Sits 3.2 beyond z = 100, which is the road's start at -10 plus its length.
    Add(kRoadTurnRight, Trs({0, 0, length - 10 + 3.2f}));
    Add(kIsland, Trs({-16, -3, 30}));
    Add(kIsland, Trs({18, -3.5f, 55}, 40));
    for (const glm::vec3& c : {glm::vec3(-30, 28, 120), glm::vec3(25, 34, 150), glm::vec3(-5, 40, 190)}) Add(kCloud, Trs(c));

    // The runner with a chain of twelve bullets, two of each skin.
    Add(kRunner, Trs({0.3f, 0, 0}));
    frame_.shadows.push_back({{0.3f, 0, 0}, 0.45f});
    for (int i = 0; i < 12; ++i) {
        // Integer division pairs the bullets: i = 0 and 1 give skin 5, i = 10 and 11 give skin 0.
        const int skin = 5 - i / 2;
        // Sways 0.25 either side of the runner's x and trails back to z = -6.05, still ahead of
        // the camera at z = -7.5.
        const glm::vec3 at(0.3f + 0.25f * std::sin(static_cast<float>(i) * 0.5f), 0.3f, -0.55f - 0.5f * static_cast<float>(i));
        DrawItem& bullet = Add(BulletSkinMesh(skin), Trs(at, 8 * std::sin(static_cast<float>(i) * 0.5f)));
        bullet.material.emissive = BulletSkinEmissive(skin);
        // Shadows are a separate list in the frame, so this entry must follow the bullet's x and z
        // by hand.
        frame_.shadows.push_back({{at.x, 0, at.z}, 0.14f});
    }
    // Pickups in two rows.
    for (int i = 0; i < 6; ++i) {
        Add(BulletSkinMesh(i, BulletUse::Pickup), Trs({-1.6f, 0, 5.5f + 1.2f * static_cast<float>(i)}, 30)).material.emissive =
            BulletSkinEmissive(i);
        Add(BulletSkinMesh(0, BulletUse::Pickup), Trs({1.6f, 0, 5.5f + 1.2f * static_cast<float>(i)}, 30));
    }
    // A pair of gates: the good one green, the bad one red.
    labels_ = {"+50", "-20", "x2"};
    Add(kGateFrame, Trs({-1.6f, 0, 16}));
    Add(kGatePanelPositive, Trs({-1.6f, 0, 16}));
    Add(kGateFrame, Trs({1.6f, 0, 16}));
    Add(kGatePanelNegative, Trs({1.6f, 0, 16}));
    // Placed 0.1 nearer the camera than the gate, so the number stands in front of the panel.
    Label(labels_[0], {-1.6f, 1.8f, 15.9f}, 1.1f);
    Label(labels_[1], {1.6f, 1.8f, 15.9f}, 1.1f);
    // Indices 0 and 1 are the two gate labels only because no earlier Label call was made in this
    // test; they replace Label's dark colour with white.
    frame_.worldTexts[0].color = frame_.worldTexts[1].color = {1, 1, 1, 1};
    // Hazards and props.
    Add(kSawRail, Trs({0, 0.01f, 24}));
    Add(kSaw, Trs({1.2f, 0, 24}, 20));
    Add(kSlopeOrange, Trs({-1.6f, 0, 31}));
    DrawItem& arrows = Add(kSlopeOrangeArrows, Trs({-1.6f, 0, 31}));
    arrows.material.texture = textures_.at(std::string(kTexSlopeArrows));
    arrows.material.uvScale = {1, 2};
    Add(kNail, Trs({1.8f, 0, 32}));
    Add(kBulkheadBorder, Trs({-0.2f, 0, 40}));
    Add(kBulkhead, Trs({1.5f, 0, 40}, 0, {3.4f, 1, 1}));
    Add(kCrate, Trs({-2, 0, 46}, 15));
    Add(kTurntable, Trs({1.4f, 0, 50}));
    for (int i = 0; i < 4; ++i) {
        // Quarter turns in radians, spacing the pickups around the turntable's centre: i = 0 lands
        // at z = 51.45, i = 1 at x = 2.85.
        const float a = 1.5708f * static_cast<float>(i);
        Add(BulletSkinMesh(2, BulletUse::Pickup), Trs({1.4f + std::sin(a) * 1.45f, 0.15f, 50 + std::cos(a) * 1.45f}));
    }
    // A pistol on its stand at the roadside, turned to aim across the road at a glass pane.
    Add(kPistolStand, Trs({4.6f, 0, 58}));
    Add(kPistol, Trs({4.6f, 1.4f, 58}, 180 + 25, {1.3f, 1.3f, 1.3f}));
    Add(kGlassFrame, Trs({0, 0, 64}));
    Add(kGlassPane, Trs({0, 0, 64}));
    Add(kFinishLine, Trs({0, 0, 80}));
    Add(kFinishArch, Trs({0, 0, 80}));
    // The castle far away across the water.
    const CastleModel castle = CastleLayout(0);
    // The half turn shows this camera, which looks along +z, the side that the castle picture sees
    // from the other direction.
    const glm::mat4 place = Trs({0, 0, 150}, 180);
    Add(castle.base, place);
    for (const CastlePart& part : castle.parts) {
        Add(part.mesh, place * Trs(part.position));
        if (part.hasGuard) Add(kGuard, place * Trs(part.position + part.guardOffset));
    }

    frame_.camera.position = {0, 6.2f, -7.5f};
    // Looking down 24 degrees with a 60 degree vertical view leaves only 6 degrees above the
    // horizon, so sky fills just a strip at the top.
    frame_.camera.rotation = glm::angleAxis(glm::radians(24.0f), glm::vec3(1, 0, 0));
    frame_.camera.fovYDegrees = 60;
    const Bitmap image = Shot(frame_, 720, 1280);
    EXPECT_EQ(renderer_->Stats().skippedItems, 0);
    Save(image, "trailshot_models_road.png");
    // Row 1270 of 1280 lies within that strip, as rows count up from the bottom. A steeper pitch
    // or a narrower view can push the sky out of this sample.
    const glm::vec4 sky = At(image, 360, 1270);
    EXPECT_GT(sky.b, sky.r) << "blue sky at the top";
    EXPECT_GT(ColourfulShare(image), 15);
}

}  // namespace
}  // namespace trailshot::models
