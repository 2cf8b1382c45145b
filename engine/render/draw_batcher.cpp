/*
 * Turns a list of draw items into one instance array and a list of batches that index into it.
 * Build filters the items, sorts their indices and then walks them once, opening a new batch
 * whenever mesh or material changes. Because opaque items sort first, a single count splits the
 * batches into the opaque and blended spans. Those spans view the internal buffers, so the next
 * Build invalidates them.
 */
#include "engine/render/draw_batcher.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <tuple>

namespace engine {

namespace {

// The mesh plus the fields SameBatchKey compares, without blend, which the sort handles first.
// Keep the two in step: a field missing here lets equal items end up apart and costs extra draws.
auto KeyOf(const DrawItem& item) {
    const Material& m = item.material;
    return std::make_tuple(item.mesh.value, m.texture.value, m.unlit, m.doubleSided, m.emissive, m.uvScale.x, m.uvScale.y,
                           m.uvOffset.x, m.uvOffset.y);
}

}  // namespace

bool SameBatchKey(const Material& a, const Material& b) {
    return a.texture == b.texture && a.blend == b.blend && a.unlit == b.unlit && a.doubleSided == b.doubleSided &&
           a.emissive == b.emissive && a.uvScale == b.uvScale && a.uvOffset == b.uvOffset;
}

void DrawBatcher::Build(std::span<const DrawItem> items, std::uint32_t meshCount, const glm::vec3& cameraPosition,
                        const glm::vec3& cameraForward) {
    order_.clear();
    instances_.clear();
    batches_.clear();
    skipped_ = 0;
    depth_.resize(items.size());

    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (item.mesh.value == 0 || item.mesh.value > meshCount) {
            ++skipped_;
            continue;
        }
        order_.push_back(i);
        // Signed distance along the view direction, taken from the item's translation column. It
        // is stored under the item's own index, so the sort can look it up for any entry of
        // order_.
        depth_[i] = glm::dot(glm::vec3(item.world[3]) - cameraPosition, cameraForward);
    }
    // Opaque first, grouped by key; blended after, far to near. The index breaks ties so that the
    // order (and thus the image) is the same every run.
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
        const DrawItem& x = items[a];
        const DrawItem& y = items[b];
        if (x.material.blend != y.material.blend) return !x.material.blend;
        if (!x.material.blend) {
            const auto kx = KeyOf(x), ky = KeyOf(y);
            if (kx != ky) return kx < ky;
            return a < b;
        }
        if (depth_[a] != depth_[b]) return depth_[a] > depth_[b];
        // At equal depth the order does not show, so let alike items sit together and merge.
        const auto kx = KeyOf(x), ky = KeyOf(y);
        if (kx != ky) return kx < ky;
        return a < b;
    });

    opaqueCount_ = 0;
    for (std::uint32_t index : order_) {
        const DrawItem& item = items[index];
        // Looks only at the last batch, so items merge only when the sort made them neighbours.
        // Blended items A, B, A at different depths stay three batches, which keeps the
        // far-to-near order.
        const bool extend = !batches_.empty() && batches_.back().mesh == item.mesh &&
                            SameBatchKey(batches_.back().material, item.material);
        if (!extend) {
            DrawBatch batch;
            batch.mesh = item.mesh;
            batch.material = item.material;
            // Instances are appended in batch order, so each batch is a contiguous run: A, A, B
            // gives runs starting at 0 and 2 with counts 2 and 1.
            batch.firstInstance = static_cast<int>(instances_.size());
            batches_.push_back(batch);
            if (!item.material.blend) ++opaqueCount_;
        }
        batches_.back().instanceCount++;
        instances_.push_back({item.world, item.material.color});
    }
}

}  // namespace engine
