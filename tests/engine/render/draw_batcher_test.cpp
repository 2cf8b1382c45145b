/*
 * Builds lists of draw items, batches them with DrawBatcher and checks the resulting batches and
 * the shared instance array. Each test fills items_ first and then calls Build, whose results are
 * read through Opaque, Blended, Instances and Skipped. Opaque items may be regrouped freely, while
 * blended ones must keep a far-to-near order.
 */
#include "engine/render/draw_batcher.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

// Only the z translation varies, so world[3].z later identifies which item an instance came from.
DrawItem Item(std::uint32_t mesh, float z, const glm::vec4& color = {1, 1, 1, 1}) {
    DrawItem item;
    item.mesh = MeshId{mesh};
    item.world = glm::translate(glm::mat4(1), glm::vec3(0, 0, z));
    item.material.color = color;
    return item;
}

class DrawBatcherTest : public ::testing::Test {
protected:
    // The viewpoint is the origin and the direction +z, so an item's depth equals the z given to
    // Item.
    void Build(std::uint32_t meshCount = 4) { batcher_.Build(items_, meshCount, {0, 0, 0}, {0, 0, 1}); }
    std::vector<DrawItem> items_;
    DrawBatcher batcher_;
};

TEST_F(DrawBatcherTest, HundredBulletsOfOneMeshAreOneBatchWithTheirOwnColours) {
    for (int i = 0; i < 100; ++i) items_.push_back(Item(1, static_cast<float>(i), {i / 100.0f, 0, 0, 1}));
    Build();
    ASSERT_EQ(batcher_.Opaque().size(), 1u);
    EXPECT_EQ(batcher_.Opaque()[0].instanceCount, 100);
    EXPECT_TRUE(batcher_.Blended().empty());
    // Each instance keeps its own matrix and colour, in list order.
    for (int i = 0; i < 100; ++i) {
        EXPECT_FLOAT_EQ(batcher_.Instances()[static_cast<std::size_t>(i)].color.r, i / 100.0f);
        EXPECT_FLOAT_EQ(batcher_.Instances()[static_cast<std::size_t>(i)].world[3].z, static_cast<float>(i));
    }
}

TEST_F(DrawBatcherTest, OpaqueItemsGroupByMeshAndMaterialWhateverTheOrder) {
    items_ = {Item(1, 0), Item(2, 0), Item(1, 0), Item(2, 0), Item(1, 0)};
    // Index 3 is the second mesh 2 item; a texture alone must be enough to keep it apart from the
    // other one.
    items_[3].material.texture = TextureId{5};
    Build();
    ASSERT_EQ(batcher_.Opaque().size(), 3u);  // mesh 1 ×3, mesh 2 plain, mesh 2 textured
    int total = 0;
    for (const DrawBatch& b : batcher_.Opaque()) total += b.instanceCount;
    EXPECT_EQ(total, 5);
    EXPECT_EQ(batcher_.Opaque()[0].instanceCount, 3);
}

TEST_F(DrawBatcherTest, BlendedItemsComeLastFarToNearMergingOnlyNeighbours) {
    items_ = {Item(1, 5), Item(1, 20), Item(2, 10), Item(1, 1), Item(3, 0)};
    // The item at index 4 stays opaque, which gives the single opaque batch expected below.
    for (int i = 0; i < 4; ++i) items_[static_cast<std::size_t>(i)].material.blend = true;
    Build();
    ASSERT_EQ(batcher_.Opaque().size(), 1u);
    const auto blended = batcher_.Blended();
    ASSERT_EQ(blended.size(), 3u);  // z 20 (mesh 1), z 10 (mesh 2), z 5 + z 1 (mesh 1)
    EXPECT_EQ(blended[0].mesh.value, 1u);
    // firstInstance is an index into Instances(), not into items_, because batching has reordered
    // the items.
    EXPECT_FLOAT_EQ(batcher_.Instances()[static_cast<std::size_t>(blended[0].firstInstance)].world[3].z, 20);
    EXPECT_EQ(blended[1].mesh.value, 2u);
    EXPECT_EQ(blended[2].instanceCount, 2);
    EXPECT_FLOAT_EQ(batcher_.Instances()[static_cast<std::size_t>(blended[2].firstInstance)].world[3].z, 5);
}

TEST_F(DrawBatcherTest, UnknownMeshesAreSkippedAndCounted) {
    items_ = {Item(0, 0), Item(1, 0), Item(7, 0)};
    // With a mesh count of 4, id 7 is out of range; id 0 is rejected too, so only mesh 1 remains.
    Build(4);
    EXPECT_EQ(batcher_.Skipped(), 2);
    EXPECT_EQ(batcher_.Instances().size(), 1u);
    items_.clear();
    Build(4);
    EXPECT_EQ(batcher_.Skipped(), 0) << "counts are per frame";
    EXPECT_TRUE(batcher_.Opaque().empty());
}

}  // namespace
}  // namespace engine
