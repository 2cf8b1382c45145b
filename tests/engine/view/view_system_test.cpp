/*
 * Covers the path from scene objects to a drawable frame. The mesh library hands out ids by name,
 * renderers on objects refer to those ids, and the view system gathers active renderers, shadows,
 * the camera and the light into one FrameDesc. The world must run a frame after the clock advances
 * before time-driven values such as texture scrolling show up.
 */
#include "engine/core/camera.hpp"
#include "engine/core/world.hpp"
#include "engine/render/mesh_gen.hpp"
#include "engine/view/mesh_library.hpp"
#include "engine/view/view_system.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(MeshLibrary, NamesGiveStableIds) {
    MeshLibrary library;
    const MeshId box = library.AddMesh("box", MeshData{});
    const MeshId ball = library.AddMesh("ball", MeshData{});
    EXPECT_NE(box, ball);
    EXPECT_EQ(library.FindMesh("ball"), ball);
    EXPECT_FALSE(library.FindMesh("castle").Valid());
    // The version must rise when a mesh is replaced, since the unchanged id alone gives no sign of
    // new data.
    const auto version = library.Version();
    EXPECT_EQ(library.AddMesh("box", MeshData{}), box) << "replacing keeps the id";
    EXPECT_GT(library.Version(), version);
    EXPECT_EQ(library.MeshName(ball), "ball");
    EXPECT_EQ(library.Mesh(MeshId{99}), nullptr);
}

TEST(ViewSystem, FrameHoldsLiveLooksCameraAndLight) {
    VirtualClock clock;
    World world(&clock);
    auto& view = world.AddSystem<ViewSystem>();
    Object* cam = world.CreateObject("cam");
    cam->SetTag("MainCamera");
    cam->SetPosition({0, 8, -12});
    cam->AddComponent<Camera>()->fieldOfView = 75;
    Object* sun = world.CreateObject("sun");
    sun->SetEulerAngles({90, 0, 0});
    sun->AddComponent<DirectionalLight>();

    Object* runner = world.CreateObject("runner");
    runner->SetPosition({1, 2, 3});
    auto* look = runner->AddComponent<MeshRenderer>();
    look->mesh = MeshId{1};
    look->uvScrollSpeed = {0, 0.5f};
    runner->AddComponent<BlobShadowCaster>()->drop = 0.5f;
    Object* hidden = world.CreateObject("hidden");
    hidden->AddComponent<MeshRenderer>()->mesh = MeshId{2};
    // Has a mesh like the runner, so the single item expected below shows that inactive objects
    // are skipped.
    hidden->SetActive(false);

    clock.Advance(0.5);
    world.Frame();
    FrameDesc frame;
    view.BuildFrame(world, frame, 720, 1280);
    ASSERT_EQ(frame.items.size(), 1u);
    EXPECT_EQ(frame.items[0].mesh, MeshId{1});
    EXPECT_EQ(Vec3(frame.items[0].world[3]), Vec3(1, 2, 3));
    EXPECT_GT(frame.items[0].material.uvOffset.y, 0.0f) << "textures scroll with game time";
    ASSERT_EQ(frame.shadows.size(), 1u);
    // The runner stands at height 2 and the shadow drops by 0.5, giving 1.5.
    EXPECT_FLOAT_EQ(frame.shadows[0].position.y, 1.5f);
    EXPECT_FLOAT_EQ(frame.camera.fovYDegrees, 75);
    EXPECT_EQ(frame.camera.position, Vec3(0, 8, -12));
    EXPECT_NEAR(frame.light.direction.y, -1.0f, 1e-5) << "pitch 90 shines straight down";
    EXPECT_NEAR(frame.camera.aspect, 720.0f / 1280.0f, 1e-6);

    world.DestroyImmediate(runner);
    // Reuses the same frame, so BuildFrame has to clear the previous items and not append to them.
    view.BuildFrame(world, frame, 720, 1280);
    EXPECT_TRUE(frame.items.empty());
}

}  // namespace
}  // namespace engine
