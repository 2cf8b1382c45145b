// The game's models through the real mesh library: every name registers a drawable mesh, the
// skins differ, triangle budgets hold and models have the sizes the track is laid out for.

#include "content/models/models.hpp"
#include "content/models/palette.hpp"

#include "engine/render/mesh_data.hpp"
#include "engine/util/log.hpp"

#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <set>
#include <string>
#include <vector>

namespace trailshot::models {
namespace {

// The box starts inside out, with min at 1e9 and max at -1e9, so the first point folded in sets
// both corners. A mesh without vertices leaves it that way: Size() is then about -2e9 on each axis
// and fails the lower limits of the size tests.
struct Bounds {
    glm::vec3 min{1e9f}, max{-1e9f};
    glm::vec3 Size() const { return max - min; }
};

// The offset moves the box without changing its size. The castle test passes a part's position
// here to get bounds in the castle's space; the other callers keep the mesh's own space.
Bounds BoundsOf(const engine::MeshData& mesh, const glm::vec3& offset = {0, 0, 0}) {
    Bounds b;
    for (const glm::vec3& p : mesh.positions) {
        b.min = glm::min(b.min, p + offset);
        b.max = glm::max(b.max, p + offset);
    }
    return b;
}

// Averages over vertices, not over area, so a finely divided detail weighs more than a large flat
// face. A mesh without colours counts as opaque white, which avoids a division by zero.
glm::vec4 MeanColour(const engine::MeshData& mesh) {
    glm::vec4 sum(0);
    for (const glm::vec4& c : mesh.colors) sum += c;
    return mesh.colors.empty() ? glm::vec4(1) : sum / static_cast<float>(mesh.colors.size());
}

// The registration test compares the length of this list with library.MeshCount(), so a new mesh
// must be added here too. A name listed twice fails the same test.
std::vector<std::string> AllMeshNames() {
    std::vector<std::string> names;
    for (std::string_view n : {kRoadStraight, kRoadSurface, kRoadTurnRight, kRoadTurnLeft, kRoadEnd, kHalfLine, kHalfLineBorder,
                               kSlopeOrange, kSlopeOrangeArrows, kSlope2, kFinishLine, kFinishArch, kWaterPlane, kCloud, kIsland,
                               kGateFrame, kGatePanelPositive, kGatePanelPositiveBlue, kGatePanelNegative, kSaw, kSawRail, kNail,
                               kNailBoard, kNailBoardSpikes, kTurntable, kBulkhead, kBulkheadBorder, kGlassPane, kGlassFrame,
                               kGlassShard, kCrate, kCratePlank, kTargetBoard, kBalloon, kBalloonCluster, kBoss, kRunner, kGuard,
                               kPistol, kPistolStand, kAnaconda, kAnacondaStand, kGunSlot, kGunRack, kTargetPiece, kHpBar, kHpBarFrame,
                               kGateTop, kCheckpointSparkle, kBalloonWeight, kEffReload, kEffMuzzleFlash, kEffBulletHit,
                               kEffBulletBreak, kEffBombSmall, kEffBombMedium, kEffBombLarge, kEffStoneChips, kEffStoneBlocks,
                               kEffCollapse, kEffFireSmall, kEffFireLarge})
        names.emplace_back(n);
    // Each finish gun brings four names: open, locked, and skins 1 and 2. The loop does not ask
    // for a skin 0.
    for (int gun = 0; gun < kFinishGunCount; ++gun) {
        names.emplace_back(FinishGunMesh(gun, false));
        names.emplace_back(FinishGunMesh(gun, true));
        for (int skin : {1, 2}) names.emplace_back(FinishGunSkinMesh(gun, skin));
    }
    names.emplace_back(kFinishShell);
    for (int skin = 0; skin < kBulletSkinCount; ++skin)
        for (BulletUse use : {BulletUse::Chain, BulletUse::Pickup, BulletUse::Shot}) names.emplace_back(BulletSkinMesh(skin, use));
    // Magazines are numbered by their chambers, from 1 up to and including kMaxMagazineSlots,
    // unlike the zero-based loops around this one.
    for (int chambers = 1; chambers <= kMaxMagazineSlots; ++chambers) names.emplace_back(MagazineMesh(chambers));
    // Bases and parts are added without dropping repeats, so two castles, or two parts of one
    // castle, that shared a mesh name would break the uniqueness check.
    for (int model = 0; model < kCastleCount; ++model) {
        const CastleModel castle = CastleLayout(model);
        names.emplace_back(castle.base);
        for (const CastlePart& part : castle.parts) names.emplace_back(part.mesh);
    }
    return names;
}

// Each test gets a library of its own, filled afresh in SetUp, so what one test registers cannot
// reach the next.
class Models : public ::testing::Test {
protected:
    void SetUp() override {
        // The error count belongs to Log, not to this fixture, so it is cleared before
        // registering. A later ErrorCount() then covers RegisterModels and what the test itself
        // does, not earlier tests.
        engine::Log::ResetErrorCount();
        RegisterModels(library);
    }
    // Goes from name to id to mesh. A missing name records a failure without ending the test and
    // yields an empty mesh, so a loop over many names goes on and reports each missing one.
    const engine::MeshData& MeshNamed(std::string_view name) {
        const engine::MeshData* mesh = library.Mesh(library.FindMesh(name));
        if (mesh == nullptr) {
            ADD_FAILURE() << "no mesh named " << name;
            // Static, because the function returns a reference that must stay valid after the
            // call.
            static const engine::MeshData empty;
            return empty;
        }
        return *mesh;
    }
    engine::MeshLibrary library;
};

TEST_F(Models, EveryNameRegistersADrawableMeshWithColours) {
    const std::vector<std::string> names = AllMeshNames();
    // This check gives the count at the end its meaning: when the names are distinct and each one
    // is found, an equal MeshCount() leaves no registered mesh outside the list.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "names are unique";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const engine::MeshData& mesh = MeshNamed(name);
        EXPECT_EQ(engine::ValidateMesh(mesh), "");
        EXPECT_EQ(mesh.colors.size(), mesh.positions.size()) << "the look is carried by vertex colours";
        // Lighting needs unit normals, here to within 0.001. The check is fatal, so a broken mesh
        // reports one normal instead of thousands, but the names after it are then not examined.
        for (const glm::vec3& n : mesh.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f);
    }
    EXPECT_EQ(library.MeshCount(), names.size()) << "every registered mesh has a documented name";
    EXPECT_EQ(engine::Log::ErrorCount(), 0);
}

// SetUp has already registered everything, so the call below is the second. Ids looked up before
// it must stay valid; the runner's id is the sample.
TEST_F(Models, RegisteringAgainReplacesWithoutNewIds) {
    const std::size_t meshes = library.MeshCount(), textures = library.TextureCount();
    const engine::MeshId runner = library.FindMesh(kRunner);
    RegisterModels(library);
    EXPECT_EQ(library.MeshCount(), meshes);
    EXPECT_EQ(library.TextureCount(), textures);
    EXPECT_EQ(library.FindMesh(kRunner), runner);
}

TEST_F(Models, TexturesAreRegisteredWholeAndTileable) {
    for (std::string_view name : {kTexRoad, kTexSlopeArrows, kTexWater, kTexLockedGun, kTexChecker}) {
        SCOPED_TRACE(std::string(name));
        const auto* entry = library.Texture(library.FindTexture(name));
        // Fatal, because the lines below dereference the entry.
        ASSERT_NE(entry, nullptr);
        EXPECT_GT(entry->image.width, 0);
        // Four bytes per pixel and no padding between rows: an image of 64 by 64 must hold exactly
        // 16384 bytes.
        EXPECT_EQ(entry->image.rgba.size(), static_cast<std::size_t>(entry->image.width * entry->image.height * 4));
        EXPECT_EQ(entry->wrap, engine::TextureWrap::Repeat);
    }
    // The road has white edge lines and dashed lanes that break off along v.
    const engine::Bitmap& road = library.Texture(library.FindTexture(kTexRoad))->image;
    // The first lane line is sampled at a third of the width; a width of 256 would give column 85.
    // Dash and gap are read in this same column, at half height and at row 2, so a solid line
    // fails the second check.
    const int lane = road.width / 3;
    EXPECT_GT(road.Pixel(1, road.height / 2).r, 0.95f) << "edge line";
    EXPECT_GT(road.Pixel(lane, road.height / 2).r, 0.95f) << "lane dash";
    EXPECT_LT(road.Pixel(lane, 2).r, 0.7f) << "gap between dashes";
    EXPECT_LT(road.Pixel(road.width / 2, road.height / 2).r, 0.7f) << "asphalt in the middle of a lane";
}

TEST_F(Models, SixSkinsLookDifferentInEveryUse) {
    for (BulletUse use : {BulletUse::Chain, BulletUse::Pickup, BulletUse::Shot}) {
        std::vector<glm::vec4> colours;
        std::set<std::uint32_t> ids;
        for (int skin = 0; skin < kBulletSkinCount; ++skin) {
            // Distinct ids show that no two skins share a mesh. That alone would accept two meshes
            // that look the same, which is why the colours are compared as well.
            ids.insert(library.FindMesh(BulletSkinMesh(skin, use)).value);
            colours.push_back(MeanColour(MeshNamed(BulletSkinMesh(skin, use))));
        }
        EXPECT_EQ(ids.size(), 6u);
        // Visits each of the 15 pairs once. The distance is taken in RGB without alpha: skins that
        // differ by 0.05 in all three channels are about 0.087 apart and pass, while 0.04 gives
        // about 0.069 and fails.
        for (int a = 0; a < 6; ++a)
            for (int b = a + 1; b < 6; ++b)
                EXPECT_GT(glm::distance(glm::vec3(colours[a]), glm::vec3(colours[b])), 0.08f)
                    << "skins " << a << " and " << b << " are too alike in use " << static_cast<int>(use);
    }
}

// These are plain functions of the skin or gun number, so the test needs no library. Numbers past
// the end fall back to the last entry: skin 9 gives skin 5 and gun 12 gives gun 7.
TEST(BulletSkins, OutOfRangeSkinsClampAndOnlyBrightSkinsGlow) {
    EXPECT_EQ(BulletSkinMesh(-3), BulletSkinMesh(0));
    EXPECT_EQ(BulletSkinMesh(9, BulletUse::Pickup), BulletSkinMesh(5, BulletUse::Pickup));
    EXPECT_NE(BulletSkinMesh(2, BulletUse::Chain), BulletSkinMesh(2, BulletUse::Shot));
    EXPECT_EQ(BulletSkinEmissive(0), 0.0f);
    EXPECT_GT(BulletSkinEmissive(4), 0.0f);
    EXPECT_GT(BulletSkinEmissive(5), 0.0f);
    EXPECT_EQ(FinishGunMesh(12), FinishGunMesh(7));
}

TEST_F(Models, TriangleBudgetsHold) {
    for (int skin = 0; skin < kBulletSkinCount; ++skin)
        for (BulletUse use : {BulletUse::Chain, BulletUse::Pickup, BulletUse::Shot})
            EXPECT_LT(MeshNamed(BulletSkinMesh(skin, use)).TriangleCount(), 200u) << BulletSkinMesh(skin, use);
    // Only the open look of the finish guns is held to 2000 triangles. Their locked and skinned
    // meshes come under the general limit at the end of the test.
    std::vector<std::string_view> guns = {kPistol, kAnaconda};
    for (int gun = 0; gun < kFinishGunCount; ++gun) guns.push_back(FinishGunMesh(gun));
    for (std::string_view gun : guns) EXPECT_LT(MeshNamed(gun).TriangleCount(), 2000u) << gun;
    for (std::string_view small : {kRunner, kGuard, kSaw, kNail, MagazineMesh(kMaxMagazineSlots), kCrate, kTargetBoard, kBalloonCluster, kBoss})
        EXPECT_LT(MeshNamed(small).TriangleCount(), 2500u) << small;
    // Covers the whole list, so a mesh added to AllMeshNames() has a budget even if no line above
    // mentions it. The limits are strict: exactly 6000 triangles fail.
    for (const std::string& name : AllMeshNames()) EXPECT_LT(MeshNamed(name).TriangleCount(), 6000u) << name;
}

// Expected extents in metres (a range per axis) of models the track is laid out around.
struct SizeCase {
    std::string_view mesh;
    // Equal values in both corners demand that exact size, give or take the tolerance of the test,
    // as for the finish line's width of 6.4.
    glm::vec3 minSize, maxSize;
    // Fixes where the model's origin sits. A range around 0 means the model stands on its origin,
    // while -0.7 to -0.5 puts the underside of a road piece below it.
    float minY, maxY;  // of the lowest point
};

// A bulkhead's end posts are stretched by the wall's fit: stretched, they are posts 0.14 wide,
// and the wall of the largest shipped scale (3) stays clear of a runner passing at its limit.
TEST_F(Models, BulkheadPiecesFitTheirStretch) {
    // Compares the width after stretching, so changing the mesh or kBulkheadStretch alone moves
    // the result away from 0.14.
    EXPECT_NEAR(BoundsOf(MeshNamed(kBulkheadBorder)).Size().x * kBulkheadStretch, 0.14f, 0.02f);
    EXPECT_NEAR(BoundsOf(MeshNamed(kBulkhead)).Size().x, kBulkheadWallWidth, 0.01f);
    // Half of the wall at scale 3 has to fit into 0.85 - 0.4 = 0.45, so kBulkheadWallWidth can be
    // at most 0.3.
    EXPECT_LE(kBulkheadWallWidth * 3 / 2, 0.85f - 0.4f);
}

TEST_F(Models, ModelsHaveTheirStatedSizes) {
    const SizeCase cases[] = {
        {kRunner, {0.5f, 1.5f, 0.3f}, {0.9f, 1.7f, 0.7f}, -0.05f, 0.05f},
        {kGuard, {0.4f, 1.3f, 0.2f}, {1.0f, 1.85f, 0.6f}, -0.05f, 0.05f},
        {kRoadStraight, {6.4f, 0.6f, 1}, {7.2f, 1.0f, 1}, -0.7f, -0.5f},
        {kRoadTurnRight, {6.4f, 0.6f, 6.4f}, {7.2f, 1.0f, 7.2f}, -0.7f, -0.5f},
        {BulletSkinMesh(0), {0.15f, 0.15f, 0.4f}, {0.35f, 0.35f, 0.6f}, -0.2f, -0.05f},
        {BulletSkinMesh(5), {0.15f, 0.15f, 0.4f}, {0.45f, 0.45f, 0.6f}, -0.25f, -0.05f},
        {BulletSkinMesh(3, BulletUse::Pickup), {0.2f, 0.6f, 0.2f}, {0.8f, 0.9f, 0.8f}, -0.01f, 0.05f},
        {kGateFrame, {3.4f, 3.2f, 0.2f}, {4.2f, 3.6f, 0.8f}, -0.01f, 0.01f},
        {kSaw, {1.4f, 0.2f, 1.4f}, {2.0f, 0.5f, 2.0f}, -0.01f, 0.01f},
        {kSawRail, {4.4f, 0.02f, 0.2f}, {5.5f, 0.2f, 0.6f}, -0.01f, 0.01f},
        {kSlopeOrange, {2.8f, 0.9f, 3.9f}, {3.4f, 1.2f, 4.2f}, -0.05f, 0.01f},
        {kCrate, {1.5f, 1.5f, 1.5f}, {1.7f, 1.7f, 1.7f}, -0.01f, 0.05f},
        {kBoss, {1.8f, 2.8f, 0.7f}, {3.5f, 3.4f, 2.0f}, -0.01f, 0.01f},
        {kPistol, {1.3f, 0.5f, 0.2f}, {1.8f, 1.0f, 0.5f}, -0.1f, 0.05f},
        {kAnaconda, {2.0f, 0.8f, 0.4f}, {2.6f, 1.3f, 0.7f}, -0.1f, 0.05f},
        {kFinishLine, {6.4f, 0, 1.0f}, {6.4f, 0.05f, 1.5f}, 0, 0.05f},
    };
    // The slack of 0.001 at both ends keeps exact sizes from failing on float rounding: a road
    // piece that must be 1 long passes from 0.999 to 1.001.
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::string(c.mesh));
        const Bounds b = BoundsOf(MeshNamed(c.mesh));
        const glm::vec3 size = b.Size();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(size[axis], c.minSize[axis] - 1e-3f) << "axis " << axis;
            EXPECT_LE(size[axis], c.maxSize[axis] + 1e-3f) << "axis " << axis;
        }
        EXPECT_GE(b.min.y, c.minY - 1e-3f);
        EXPECT_LE(b.min.y, c.maxY + 1e-3f);
    }
}

TEST_F(Models, GunBarrelsLieAlongPlusXAndChainBulletsAlongZ) {
    std::vector<std::string_view> guns = {kPistol, kAnaconda};
    for (int gun = 0; gun < kFinishGunCount; ++gun) guns.push_back(FinishGunMesh(gun));
    for (std::string_view gun : guns) {
        SCOPED_TRACE(std::string(gun));
        const Bounds b = BoundsOf(MeshNamed(gun));
        EXPECT_GT(b.Size().x, b.Size().y);
        EXPECT_GT(b.Size().x, 2 * b.Size().z);
        // The size checks above show that the gun lies along x but not which way it points.
        // Reaching farther from the origin towards +x than towards -x settles the direction.
        EXPECT_GT(b.max.x, -b.min.x) << "the muzzle end is the +x end";
    }
    // Only the default use and Shot are held to this rule; Pickup is not.
    for (int skin = 0; skin < kBulletSkinCount; ++skin) {
        const glm::vec3 size = BoundsOf(MeshNamed(BulletSkinMesh(skin))).Size();
        EXPECT_GT(size.z, size.x);
        const glm::vec3 shot = BoundsOf(MeshNamed(BulletSkinMesh(skin, BulletUse::Shot))).Size();
        EXPECT_GT(shot.z, shot.x);
    }
}

TEST_F(Models, CharactersFaceForward) {
    // Eyes and mouth are the darkest vertices; they sit on the +z side of the head.
    for (std::string_view who : {kRunner, kGuard, kBoss}) {
        const engine::MeshData& mesh = MeshNamed(who);
        glm::vec3 sum(0);
        int count = 0;
        for (std::size_t i = 0; i < mesh.colors.size(); ++i) {
            // Picks the face by its ink colour, with a small tolerance. The height limit keeps ink
            // used lower on the body from pulling the mean away from the face.
            if (glm::distance(glm::vec3(mesh.colors[i]), glm::vec3(palette::kInk)) < 0.01f && mesh.positions[i].y > 1.0f) {
                sum += mesh.positions[i];
                ++count;
            }
        }
        // Guards the division below. It also makes a face painted in another colour fail, instead
        // of leaving the direction untested.
        ASSERT_GT(count, 0) << who;
        EXPECT_GT(sum.z / static_cast<float>(count), 0.1f) << who;
    }
}

TEST_F(Models, CastlePartsStandOnTheirBaseAndReachTheStatedHeight) {
    for (int model = 0; model < kCastleCount; ++model) {
        SCOPED_TRACE(model);
        const CastleModel castle = CastleLayout(model);
        EXPECT_GE(castle.parts.size(), 3u);
        int guards = 0;
        float top = 0;
        for (const CastlePart& part : castle.parts) {
            // Bounds in castle space: the mesh is moved to where the layout puts the part, and no
            // part may sink more than 0.01 below the castle's y = 0.
            const Bounds b = BoundsOf(MeshNamed(part.mesh), part.position);
            EXPECT_GE(b.min.y, -0.01f) << part.mesh;
            top = std::max(top, b.max.y);
            if (!part.hasGuard) continue;
            ++guards;
            // A guard's feet are on its part: inside the part's bounds, on the front half.
            const glm::vec3 feet = part.position + part.guardOffset;
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_GE(feet[axis], b.min[axis]) << part.mesh << " axis " << axis;
                EXPECT_LE(feet[axis], b.max[axis]) << part.mesh << " axis " << axis;
            }
            EXPECT_GE(feet.z, part.position.z - 0.01f) << part.mesh;
        }
        EXPECT_GE(guards, 1);
        EXPECT_LE(guards, 5) << "guards are numbered 0 to 4";
        // top is the highest vertex of the parts, the base not counted. It may differ from the
        // stated height by 1, so a height of 12 allows a top from 11 to 13.
        EXPECT_NEAR(top, castle.height, 1.0f);
        EXPECT_GE(castle.height, 12.0f);
    }
    // Castle numbers outside the range still give a layout: -1 gives castle 0 and 7 gives castle
    // 3.
    EXPECT_EQ(CastleLayout(-1).base, CastleLayout(0).base);
    EXPECT_EQ(CastleLayout(7).base, CastleLayout(3).base);
}

TEST_F(Models, LockedGunsAreGreyVersionsOfTheSameShape) {
    for (int gun = 0; gun < kFinishGunCount; ++gun) {
        const engine::MeshData& open = MeshNamed(FinishGunMesh(gun));
        const engine::MeshData& locked = MeshNamed(FinishGunMesh(gun, true));
        // The vertex count stands in for the shape; the positions themselves are not compared.
        ASSERT_EQ(open.positions.size(), locked.positions.size());
        for (const glm::vec4& c : locked.colors) {
            // Grey allows a slight tint, a little more between green and blue than between red and
            // green: (0.50, 0.52, 0.58) passes.
            ASSERT_NEAR(c.r, c.g, 0.05f);
            ASSERT_NEAR(c.g, c.b, 0.08f);
        }
    }
}

}  // namespace
}  // namespace trailshot::models
