// World placements worked out lazily, whole or in parts (position alone, rotation alone), must
// always be what working them out from scratch gives, bit for bit, and a placement that changed
// must show a new transform version.
#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace engine {
namespace {

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The placement from the root down, nothing kept.
Mat4 FreshMatrix(const Object& o) {
    const Mat4 local = ComposeTrs(o.LocalPosition(), o.LocalRotation(), o.LocalScale());
    return o.Parent() ? FreshMatrix(*o.Parent()) * local : local;
}

Quat FreshRotation(const Object& o) {
    return o.Parent() ? glm::normalize(FreshRotation(*o.Parent()) * o.LocalRotation()) : o.LocalRotation();
}

struct Tree {
    World world;
    std::vector<Object*> nodes;  // a root, two children, grandchildren under each

    Tree() {
        Object* root = world.CreateObject("root");
        nodes.push_back(root);
        for (int i = 0; i < 2; ++i) {
            Object* child = world.CreateObject("child");
            child->SetParent(root, false);
            nodes.push_back(child);
            for (int j = 0; j < 2; ++j) {
                Object* grandchild = world.CreateObject("grandchild");
                grandchild->SetParent(child, false);
                nodes.push_back(grandchild);
            }
        }
    }
};

TEST(Placement, PartsReadWhileStaleMatchAFreshPlacementAfterAnyMoves) {
    Tree tree;
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(tree.nodes.size()) - 1);
    std::uniform_int_distribution<int> what(0, 7);
    std::uniform_real_distribution<float> value(-3, 3);
    for (int step = 0; step < 20000; ++step) {
        Object& o = *tree.nodes[static_cast<std::size_t>(pick(random))];
        switch (what(random)) {
            case 0:
            case 1: o.SetLocalPosition({value(random), value(random), value(random)}); break;
            case 2: o.SetLocalRotation(QuatFromEuler({value(random) * 30, value(random) * 60, value(random) * 30})); break;
            case 3: o.SetLocalScale(Vec3(1.5f + value(random) * 0.3f)); break;
            case 4: ASSERT_TRUE(SameBits(o.Position(), Vec3(FreshMatrix(o)[3]))) << "step " << step; break;
            case 5: ASSERT_TRUE(SameBits(o.Rotation(), FreshRotation(o))) << "step " << step; break;
            case 6: ASSERT_TRUE(SameBits(o.LocalToWorld(), FreshMatrix(o))) << "step " << step; break;
            default: o.SetLocalPosition(o.LocalPosition()); break;  // a write of the same value
        }
    }
}

TEST(Placement, AMovedAncestorAlwaysShowsInTheTransformVersion) {
    Tree tree;
    const std::size_t n = tree.nodes.size();
    std::vector<std::uint64_t> read(n);
    std::vector<Mat4> placementAtRead(n);
    for (std::size_t i = 0; i < n; ++i) {
        read[i] = tree.nodes[i]->TransformVersion();
        placementAtRead[i] = tree.nodes[i]->LocalToWorld();
    }
    std::mt19937 random(777);
    std::uniform_int_distribution<std::size_t> pick(0, n - 1);
    std::uniform_int_distribution<int> what(0, 4);
    std::uniform_real_distribution<float> value(-3, 3);
    for (int step = 0; step < 20000; ++step) {
        const std::size_t i = pick(random);
        Object& o = *tree.nodes[i];
        switch (what(random)) {
            case 0: o.SetLocalPosition({value(random), 0, value(random)}); break;
            case 1: o.SetLocalRotation(QuatFromEuler({0, value(random) * 60, 0})); break;
            case 2: (void)o.Position(); break;
            case 3: (void)o.Rotation(); break;
            default: {
                const std::uint64_t version = o.TransformVersion();
                if (!SameBits(o.LocalToWorld(), placementAtRead[i])) {
                    ASSERT_NE(version, read[i]) << "step " << step << ": moved, same version";
                }
                read[i] = version;
                placementAtRead[i] = o.LocalToWorld();
            }
        }
    }
}

// What physics asks of objects it does not want to work out: a ball the position is in (the
// position itself when nothing stale stands in the way), and a version of the placement that
// grows with every change, also under a stale ancestor that no longer tells its children.
TEST(Placement, BoundsAndPeekedVersionsFollowMovesWithoutWorkingThemOut) {
    Tree tree;
    const std::size_t n = tree.nodes.size();
    std::vector<std::uint64_t> peeked(n);
    std::vector<Mat4> placementAtPeek(n);
    for (std::size_t i = 0; i < n; ++i) {
        peeked[i] = tree.nodes[i]->PeekPlacementVersion();
        placementAtPeek[i] = FreshMatrix(*tree.nodes[i]);
    }
    std::mt19937 random(4242);
    std::uniform_int_distribution<std::size_t> pick(0, n - 1);
    std::uniform_int_distribution<int> what(0, 6);
    std::uniform_real_distribution<float> value(-3, 3);
    int exact = 0;
    for (int step = 0; step < 20000; ++step) {
        const std::size_t i = pick(random);
        Object& o = *tree.nodes[i];
        switch (what(random)) {
            case 0: o.SetLocalPosition({value(random), value(random), value(random)}); break;
            case 1: o.SetLocalRotation(QuatFromEuler({value(random) * 30, value(random) * 60, 0})); break;
            case 2: o.SetLocalScale(Vec3(1.5f + value(random) * 0.3f, 1, 0.5f)); break;
            case 3: (void)o.Position(); break;
            case 4: {
                float offset = -1;
                const Object& anchor = o.PositionAnchor(offset);
                const Vec3 centre = anchor.Position();
                const float radius = anchor.LargestStretch() * offset;
                const Vec3 at(FreshMatrix(o)[3]);
                ASSERT_LE(glm::length(at - centre), radius * 1.0001f + 1e-4f) << "step " << step;
                if (radius == 0) {
                    ASSERT_TRUE(SameBits(centre, at)) << "step " << step;
                    ++exact;
                }
                break;
            }
            default: {
                const std::uint64_t version = o.PeekPlacementVersion();
                const Mat4 now = FreshMatrix(o);
                if (!SameBits(now, placementAtPeek[i])) {
                    ASSERT_NE(version, peeked[i]) << "step " << step;
                }
                peeked[i] = version;
                placementAtPeek[i] = now;
            }
        }
    }
    EXPECT_GT(exact, 100);  // most asks need no ball
}

// What physics keeps of a far object it does not look at each step: a ball about an anchor (the
// object or an ancestor) that holds while the object's reach version and the world's hierarchy
// version stay, whatever turns; and its largest stretch, which bounds how long any of its axes
// can be in the world (a turn under a parent scaled unevenly changes their lengths). Objects
// move, turn, grow and now and then change parent.
TEST(Placement, AnUnchangedReachVersionKeepsTheObjectInItsAnchorsBall) {
    Tree tree;
    const std::size_t n = tree.nodes.size();
    struct Kept {
        const Object* anchor = nullptr;
        Object::ReachVersion version;
        std::uint64_t hierarchy = 0;
        Vec3 centre{0};
        float radius = 0;
        float stretch = 1;
    };
    std::vector<Kept> kept(n);
    std::mt19937 random(99);
    std::uniform_int_distribution<std::size_t> pick(0, n - 1);
    std::uniform_int_distribution<int> what(0, 9);
    std::uniform_real_distribution<float> value(-3, 3);
    auto keep = [&](std::size_t i) {
        Object& o = *tree.nodes[i];
        const Object* anchor = &o;
        for (int up = static_cast<int>(random() % 3); up > 0 && anchor->Parent(); --up) anchor = anchor->Parent();
        kept[i] = {anchor, o.PeekReachVersion(anchor), tree.world.HierarchyVersion(), anchor->Position(),
                   anchor->LargestStretch() * o.OffsetFrom(*anchor), o.LargestStretch()};
    };
    for (std::size_t i = 0; i < n; ++i) keep(i);
    int held = 0, moved = 0;
    for (int step = 0; step < 20000; ++step) {
        const std::size_t i = pick(random);
        Object& o = *tree.nodes[i];
        switch (what(random)) {
            case 0: o.SetLocalPosition({value(random), value(random), value(random)}); break;
            case 1:
            case 2:
            case 3: o.SetLocalRotation(QuatFromEuler({value(random) * 30, value(random) * 60, value(random) * 30})); break;
            case 4: o.SetLocalScale(Vec3(1.5f + value(random) * 0.3f, 1, 0.5f)); break;
            case 5: {
                // Under another node of the same depth (the tree keeps its shape).
                if (!o.Parent() || !o.Parent()->Parent()) break;
                Object* other = tree.nodes[1 + random() % 2];
                if (o.Parent()->Parent() != tree.nodes[0]) other = tree.nodes[0];
                if (other != o.Parent()) o.SetParent(other, random() % 2 == 0);
                break;
            }
            case 6: keep(i); break;
            default: {
                const Kept& k = kept[i];
                if (!(o.PeekReachVersion(k.anchor) == k.version) || tree.world.HierarchyVersion() != k.hierarchy) {
                    ++moved;
                    keep(i);
                    break;
                }
                ++held;
                const Vec3 at(FreshMatrix(o)[3]);
                ASSERT_LE(glm::length(at - k.centre), k.radius * 1.0001f + 1e-4f) << "step " << step;
                const Mat4 m = FreshMatrix(o);
                for (int axis = 0; axis < 3; ++axis)
                    ASSERT_LE(glm::length(Vec3(m[axis])), k.stretch * 1.0001f) << "step " << step;
            }
        }
    }
    EXPECT_GT(held, 1000);
    EXPECT_GT(moved, 1000);
}

// However a local rotation was set (normalized by the object or handed over normalized, again
// and again with the same few values, on a copy), it is the last value set, normalized.
TEST(Placement, ALocalRotationIsTheLastOneSetNormalized) {
    World world;
    Object* o = world.CreateObject("turning");
    std::vector<Quat> values{Quat(1, 0, 0, 0)};  // a few, some far from unit length, some nearly the same
    for (float yaw : {0.0f, 30.0f, 31.0f, 200.0f}) {
        const Quat q = QuatFromEuler({10, yaw, -5});
        values.push_back(q);
        values.push_back(q * 3.0f);
        values.push_back(q * 0.999999f);
    }
    std::mt19937 random(4242);
    std::uniform_int_distribution<std::size_t> pick(0, values.size() - 1);
    std::uniform_int_distribution<int> what(0, 5);
    Quat expected = o->LocalRotation();
    for (int step = 0; step < 5000; ++step) {
        const Quat q = values[pick(random)];
        switch (what(random)) {
            case 0: o = world.Instantiate(*o); break;  // the copy keeps the rotation
            case 1:
                o->SetKeptLocalRotation(glm::normalize(q));
                expected = glm::normalize(q);
                break;
            default:
                o->SetLocalRotation(q);
                expected = glm::normalize(q);
                break;
        }
        ASSERT_TRUE(SameBits(o->LocalRotation(), expected)) << "step " << step;
    }
}

}  // namespace
}  // namespace engine
