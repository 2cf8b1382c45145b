/*
 * Generates each basic shape and checks its size, normals and winding from the vertex data alone,
 * without a GL context. The shape table feeds two tests: one compares the winding with the
 * generated normals, the other with the solid's centre, so an error shared by winding and normals
 * is still caught. Further tests cover plane texture coordinates, merging transformed parts with
 * MeshBuilder, and the messages of ValidateMesh. Triangles are addressed by the offset of their
 * first index, in steps of three.
 */
#include "engine/render/mesh_gen.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <functional>

namespace engine {
namespace {

// The mesh is made through a function so that each test gets its own copy, generated within that
// test and under its trace.
struct Shape {
    const char* name;
    std::function<MeshData()> make;
    glm::vec3 halfExtent;  // expected bounding box half size
};

// Order matters: the convexity test picks entries 0 to 5 by index, so new shapes belong after
// those six. Half sizes follow from the arguments: the torus reaches 2 + 0.5 = 2.5 sideways and
// 0.5 up, and the capsule's 3 is its whole height, caps included, giving 1.5. Flat shapes have 0
// on the y axis.
const Shape kShapes[] = {
    {"box", [] { return MakeBox({2, 4, 6}); }, {1, 2, 3}},
    {"ramp", [] { return MakeRamp({2, 1, 3}); }, {1, 0.5f, 1.5f}},
    {"cylinder", [] { return MakeCylinder(1, 2, 12); }, {1, 1, 1}},
    {"cone", [] { return MakeCone(1, 3, 12); }, {1, 1.5f, 1}},
    {"sphere", [] { return MakeSphere(2, 16, 8); }, {2, 2, 2}},
    {"capsule", [] { return MakeCapsule(0.5f, 3, 12, 4); }, {0.5f, 1.5f, 0.5f}},
    {"torus", [] { return MakeTorus(2, 0.5f, 16, 8); }, {2.5f, 0.5f, 2.5f}},
    {"disc", [] { return MakeDisc(1.5f, 16); }, {1.5f, 0, 1.5f}},
    {"ring", [] { return MakeRing(1, 2, 16); }, {2, 0, 2}},
    {"plane", [] { return MakePlane({4, 8}, {2, 3}, 3); }, {2, 0, 4}},
};

// t is the position of a triangle's first index, not the triangle's number, so it must be a
// multiple of 3 with two more indices after it.
glm::vec3 Centroid(const MeshData& m, std::size_t t) {
    return (m.positions[m.indices[t]] + m.positions[m.indices[t + 1]] + m.positions[m.indices[t + 2]]) / 3.0f;
}

// The direction depends on the winding: swapping two corners flips it. The result is not
// normalised; its length is twice the triangle's area, so a collapsed triangle gives nearly zero.
glm::vec3 FaceCross(const MeshData& m, std::size_t t) {
    const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
    return glm::cross(b - a, c - a);
}

TEST(MeshGen, EveryShapeIsDrawableSizedAndFacesOutward) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        const MeshData mesh = shape.make();
        EXPECT_EQ(ValidateMesh(mesh), "");
        // Starting with the bounds inside out lets the first vertex set both of them.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const glm::vec3& p : mesh.positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(hi[axis], shape.halfExtent[axis], 1e-4f);
            EXPECT_NEAR(lo[axis], -shape.halfExtent[axis], 1e-4f);
        }
        for (const glm::vec3& n : mesh.normals) EXPECT_NEAR(glm::length(n), 1, 1e-4f);
        // The winding agrees with the vertex normals, so culling keeps the outside.
        int inward = 0;
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            // The sum is left unnormalised because only the sign of the dot product is used.
            const glm::vec3 n = mesh.normals[mesh.indices[t]] + mesh.normals[mesh.indices[t + 1]] + mesh.normals[mesh.indices[t + 2]];
            // Zero is not counted, so a collapsed triangle, which has no direction, does not fail
            // the test.
            if (glm::dot(FaceCross(mesh, t), n) < 0) ++inward;
        }
        EXPECT_EQ(inward, 0);
    }
}

TEST(MeshGen, ClosedConvexShapesHaveEveryFacePointingAwayFromTheCentre) {
    // Checked against geometry, not the generator's own normals.
    for (const Shape& shape : {kShapes[0], kShapes[1], kShapes[2], kShapes[3], kShapes[4], kShapes[5]}) {
        SCOPED_TRACE(shape.name);
        const MeshData mesh = shape.make();
        // The mean of the vertices lies inside a convex solid, and from there every face's outward
        // side points away. This would not hold for the torus, whose centre is in its hole.
        glm::vec3 centre(0);
        for (const glm::vec3& p : mesh.positions) centre += p;
        centre /= static_cast<float>(mesh.positions.size());
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            const glm::vec3 cross = FaceCross(mesh, t);
            // Without this, triangles that collapse to a line would fail the strict comparison
            // with 0.
            if (glm::length(cross) < 1e-8f) continue;  // seam slivers
            EXPECT_GT(glm::dot(cross, Centroid(mesh, t) - centre), 0) << "triangle " << t / 3;
        }
    }
}

TEST(MeshGen, PlaneUvsTileAcrossIt) {
    const MeshData plane = MakePlane({4, 8}, {2, 3}, 1);
    glm::vec2 maxUv(0);
    for (const glm::vec2& uv : plane.uvs) maxUv = glm::max(maxUv, uv);
    EXPECT_EQ(maxUv, glm::vec2(2, 3));
    // One subdivision leaves a single quad, hence two triangles.
    EXPECT_EQ(plane.TriangleCount(), 2u);
}

TEST(MeshBuilder, PartsKeepTheirTransformColourAndOutwardWinding) {
    const MeshData box = MakeBox({1, 1, 1});
    MeshBuilder builder;
    builder.Add(box, glm::translate(glm::mat4(1), glm::vec3(5, 0, 0)), {1, 0, 0, 1});
    // A negative scale on one axis reverses the winding, so the builder has to swap the index
    // order of this part to keep its faces outward.
    builder.Add(box, glm::scale(glm::mat4(1), glm::vec3(-2, 1, 1)), {0, 0, 1, 1});  // mirrored
    const MeshData& mesh = builder.Mesh();
    ASSERT_EQ(ValidateMesh(mesh), "");
    ASSERT_EQ(mesh.positions.size(), 2 * box.positions.size());
    EXPECT_EQ(mesh.indices.size(), 2 * box.indices.size());
    // First and last colour together show that parts are appended in the order of the Add calls.
    EXPECT_EQ(mesh.colors.front(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(mesh.colors.back(), glm::vec4(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(mesh.positions.front().x, 5 + box.positions.front().x);

    const std::array<glm::vec3, 2> centres = {glm::vec3(5, 0, 0), glm::vec3(0)};
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        // Relies on that order: index offsets below the size of one box belong to the moved part,
        // later ones to the mirrored part around the origin.
        const glm::vec3 centre = centres[t < box.indices.size() ? 0 : 1];
        EXPECT_GT(glm::dot(FaceCross(mesh, t), Centroid(mesh, t) - centre), 0) << "triangle " << t / 3;
        // Normals are checked separately, because the winding could be corrected while the normals
        // still pointed inward.
        const glm::vec3 n = mesh.normals[mesh.indices[t]];
        EXPECT_GT(glm::dot(n, Centroid(mesh, t) - centre), 0) << "normal of triangle " << t / 3;
    }
}

TEST(MeshData, ValidationNamesTheFault) {
    struct Case {
        const char* what;
        std::function<void(MeshData&)> breakIt;
        const char* reason;
    };
    const Case cases[] = {
        {"no vertices", [](MeshData& m) { m.Clear(); }, "no vertices"},
        {"normals short", [](MeshData& m) { m.normals.pop_back(); }, "normals"},
        {"uvs short", [](MeshData& m) { m.uvs.pop_back(); }, "uvs"},
        {"colours short", [](MeshData& m) { m.colors.assign(3, glm::vec4(1)); }, "colours"},
        {"partial triangle", [](MeshData& m) { m.indices.pop_back(); }, "whole triangles"},
        {"index past the end", [](MeshData& m) { m.indices[4] = 1000; }, "past the last vertex"},
    };
    for (const Case& c : cases) {
        // A fresh box for each case keeps one fault from hiding another.
        MeshData mesh = MakeBox({1, 1, 1});
        c.breakIt(mesh);
        // Only a fragment of the message is matched, so its wording may change around that key
        // phrase.
        EXPECT_NE(ValidateMesh(mesh).find(c.reason), std::string::npos) << c.what << ": " << ValidateMesh(mesh);
    }
}

}  // namespace
}  // namespace engine
