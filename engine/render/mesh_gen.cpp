/*
 * Builds simple shapes as indexed triangle meshes and merges finished meshes into larger models.
 * The shape functions work out points and normals and hand them to a Writer, which appends the
 * vertices and settles each triangle's winding from their normals, so vertices must be added
 * before the triangles that use them. The cylinder, cone, torus, sphere and capsule describe an
 * outline as a profile that AddRevolution sweeps around y, and AddCap closes flat ends.
 * MeshBuilder does not go through the Writer: it copies existing triangles, so it corrects normals
 * and winding for the transform itself.
 */
#include "engine/render/mesh_gen.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kTau = 6.28318530718f;

// Appends vertices and triangles; every triangle is wound to face along its vertices' normals,
// so the shapes below only have to say where the points are.
class Writer {
public:
    explicit Writer(MeshData& mesh) : mesh_(mesh) {}

    // Returns the new vertex's index in the whole mesh, not within the current shape, so several
    // shapes can be written to one mesh one after another.
    std::uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        mesh_.positions.push_back(p);
        mesh_.normals.push_back(n);
        mesh_.uvs.push_back(uv);
        return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
    }

    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& p = mesh_.positions;
        // The cross product gives the side the triangle faces as listed, and the sum of the
        // normals gives the side it should face. Only the sign of their dot product matters, so
        // neither is normalised. When they disagree, swapping two corners flips the face. Correct
        // winding therefore depends on the normals passed to Vertex.
        const glm::vec3 facing = glm::cross(p[b] - p[a], p[c] - p[a]);
        const glm::vec3 outward = mesh_.normals[a] + mesh_.normals[b] + mesh_.normals[c];
        if (glm::dot(facing, outward) < 0) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }

    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {  // a b c d around
        // Both triangles share the diagonal from a to c, so the corners must follow the rim; a
        // crossed order would make them overlap and leave a gap.
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Flat face from four corners in order around the rim.
    void FlatQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec3& n) {
        // C++ may evaluate these four calls in any order. That does no harm, since each returns
        // the index of its own corner wherever it was stored.
        Quad(Vertex(a, n, {0, 0}), Vertex(b, n, {1, 0}), Vertex(c, n, {1, 1}), Vertex(d, n, {0, 1}));
    }

private:
    MeshData& mesh_;
};

// A fan around a centre vertex, facing up for `facing` 1 and down for -1. The rim's first point is
// stored again at the end, so 16 segments give 1 + 17 vertices and 16 triangles. The vertices are
// the cap's own, which keeps its flat normals apart from those of the wall it closes.
void AddCap(Writer& w, float radius, float y, int segments, float facing) {
    const glm::vec3 n(0, facing, 0);
    const std::uint32_t centre = w.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    std::uint32_t first = 0, previous = 0;
    for (int i = 0; i <= segments; ++i) {
        const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
        const float s = std::sin(a), c = std::cos(a);
        const std::uint32_t v = w.Vertex({radius * s, y, radius * c}, n, {0.5f + 0.5f * s, 0.5f + 0.5f * c});
        if (i == 0) first = v;
        else w.Triangle(centre, previous, v);
        previous = v;
    }
    (void)first;
}

// A surface of revolution around y from a profile of (radius, y, normal radial part, normal y).
struct ProfilePoint {
    float radius, y, normalRadial, normalY, v;
};

// Writes one column of `count` vertices for each step around y, then joins neighbouring columns.
// The last column lies on the first but has u = 1 instead of 0; sharing them would run the whole
// texture backwards across the final segment.
void AddRevolution(Writer& w, const ProfilePoint* profile, int count, int segments) {
    const std::uint32_t start = static_cast<std::uint32_t>(-1);
    std::uint32_t base = start;
    for (int i = 0; i <= segments; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        const float s = std::sin(u * kTau), c = std::cos(u * kTau);
        for (int j = 0; j < count; ++j) {
            const ProfilePoint& p = profile[j];
            const std::uint32_t v = w.Vertex({p.radius * s, p.y, p.radius * c},
                                             glm::normalize(glm::vec3(p.normalRadial * s, p.normalY, p.normalRadial * c)),
                                             {u, p.v});
            // The first index is remembered because the mesh may already hold other vertices.
            if (i == 0 && j == 0) base = v;
        }
    }
    // Columns lie one after another: with 3 profile points, point 1 of column 2 is base + 7.
    const auto at = [&](int i, int j) { return base + static_cast<std::uint32_t>(i * count + j); };
    for (int i = 0; i < segments; ++i) {
        for (int j = 0; j + 1 < count; ++j) {
            // Rows that collapse to a point (sphere poles, cone tip) get one triangle, not two.
            if (profile[j].radius == 0) w.Triangle(at(i, j), at(i, j + 1), at(i + 1, j + 1));
            else if (profile[j + 1].radius == 0) w.Triangle(at(i, j), at(i, j + 1), at(i + 1, j));
            else w.Quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
        }
    }
}

}  // namespace

MeshData MakeBox(const glm::vec3& size) {
    MeshData mesh;
    Writer w(mesh);
    // The box is centred on the origin, so its corners lie at plus and minus half the size. Each
    // face gets four vertices of its own, 24 in all, because corners shared between faces could
    // not have flat normals.
    const glm::vec3 h = size * 0.5f;
    w.FlatQuad({-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1});
    w.FlatQuad({h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {0, 0, -1});
    w.FlatQuad({h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0});
    w.FlatQuad({-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-1, 0, 0});
    w.FlatQuad({-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 1, 0});
    w.FlatQuad({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0});
    return mesh;
}

MeshData MakeRamp(const glm::vec3& size) {
    MeshData mesh;
    Writer w(mesh);
    const glm::vec3 h = size * 0.5f;
    // The slope rises along (0, size.y, size.z), and this vector is at right angles to it. A ramp
    // 3 high and 4 deep gives (0, 0.8, -0.6): mostly up, leaning towards the low end.
    const glm::vec3 slope = glm::normalize(glm::vec3(0, size.z, -size.y));
    w.FlatQuad({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, slope);
    w.FlatQuad({-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1});
    w.FlatQuad({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0});
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 n(side, 0, 0);
        // The same corner order serves both sides, since Triangle turns the winding to match n.
        w.Triangle(w.Vertex({side * h.x, -h.y, -h.z}, n, {0, 0}), w.Vertex({side * h.x, -h.y, h.z}, n, {1, 0}),
                   w.Vertex({side * h.x, h.y, h.z}, n, {1, 1}));
    }
    return mesh;
}

MeshData MakeCylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    MeshData mesh;
    Writer w(mesh);
    const float h = height * 0.5f;
    // The wall's normals point straight outwards and the caps add their own rim vertices, so the
    // wall shades round while the edge stays sharp.
    const ProfilePoint side[] = {{radius, -h, 1, 0, 0}, {radius, h, 1, 0, 1}};
    AddRevolution(w, side, 2, segments);
    AddCap(w, radius, h, segments, 1);
    AddCap(w, radius, -h, segments, -1);
    return mesh;
}

MeshData MakeCone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    MeshData mesh;
    Writer w(mesh);
    const float h = height * 0.5f;
    // For radius 1 and height 2 this is 0.5. The side runs along (-1, 2) from base to tip, and the
    // normal (1, 0.5) is at right angles to it. The height must not be 0.
    const float slant = radius / height;  // normal leans up by the slope
    const ProfilePoint side[] = {{radius, -h, 1, slant, 0}, {0, h, 1, slant, 1}};
    AddRevolution(w, side, 2, segments);
    AddCap(w, radius, -h, segments, -1);
    return mesh;
}

MeshData MakeDisc(float radius, int segments) {
    MeshData mesh;
    Writer w(mesh);
    AddCap(w, radius, 0, std::max(segments, 3), 1);
    return mesh;
}

MeshData MakeRing(float innerRadius, float outerRadius, int segments) {
    segments = std::max(segments, 3);
    MeshData mesh;
    Writer w(mesh);
    const glm::vec3 n(0, 1, 0);
    for (int i = 0; i <= segments; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        const float s = std::sin(u * kTau), c = std::cos(u * kTau);
        w.Vertex({innerRadius * s, 0, innerRadius * c}, n, {u, 0});
        w.Vertex({outerRadius * s, 0, outerRadius * c}, n, {u, 1});
        if (i > 0) {
            // Each step adds an inner and then an outer vertex, so v is this step's inner one. At
            // i = 1 the quad is 0, 1, 3, 2: inner, outer, next outer, next inner.
            const auto v = static_cast<std::uint32_t>(2 * i);
            w.Quad(v - 2, v - 1, v + 1, v);
        }
    }
    return mesh;
}

MeshData MakeTorus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
    minorSegments = std::max(minorSegments, 3);
    std::vector<ProfilePoint> profile;
    // The profile is a full circle set majorRadius away from the axis. Its first point is repeated
    // at the end, which closes the tube and lets v reach 1.
    for (int j = 0; j <= minorSegments; ++j) {
        const float a = kTau * static_cast<float>(j) / static_cast<float>(minorSegments);
        profile.push_back({majorRadius + minorRadius * std::cos(a), minorRadius * std::sin(a), std::cos(a), std::sin(a),
                           static_cast<float>(j) / static_cast<float>(minorSegments)});
    }
    MeshData mesh;
    Writer w(mesh);
    AddRevolution(w, profile.data(), static_cast<int>(profile.size()), std::max(majorSegments, 3));
    return mesh;
}

MeshData MakeSphere(float radius, int segments, int rings) {
    rings = std::max(rings, 2);
    std::vector<ProfilePoint> profile;
    for (int j = 0; j <= rings; ++j) {
        const float a = std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(rings);  // 0 at the bottom
        // The poles are set to exactly 0 because the sine of a float pi comes out slightly off.
        // AddRevolution compares the radius with 0 to choose one triangle instead of two, and a
        // tiny leftover would miss that test.
        const float r = j == 0 || j == rings ? 0.0f : std::sin(a);
        profile.push_back({radius * r, -radius * std::cos(a), r, -std::cos(a), static_cast<float>(j) / static_cast<float>(rings)});
    }
    MeshData mesh;
    Writer w(mesh);
    AddRevolution(w, profile.data(), static_cast<int>(profile.size()), std::max(segments, 3));
    return mesh;
}

MeshData MakeCapsule(float radius, float height, int segments, int rings) {
    rings = std::max(rings, 1);
    // Here `height` includes both round ends. Radius 0.5 and height 2 leave 0.5 on each side of
    // the middle; a height of twice the radius or less leaves 0, and the shape becomes a sphere of
    // that radius.
    const float half = std::max(height * 0.5f - radius, 0.0f);  // half the straight part
    std::vector<ProfilePoint> profile;
    for (int j = 0; j <= rings; ++j) {  // bottom hemisphere
        const float a = 1.5707963f * static_cast<float>(j) / static_cast<float>(rings);
        const float r = j == 0 ? 0.0f : std::sin(a);
        profile.push_back({radius * r, -half - radius * std::cos(a), r, -std::cos(a), 0});
    }
    // Both hemispheres have a row at full radius, one at -half and one at +half. AddRevolution
    // joins these two rows like any others, and that band is the straight part.
    for (int j = 0; j <= rings; ++j) {  // top hemisphere
        const float a = 1.5707963f * static_cast<float>(j) / static_cast<float>(rings);
        const float r = j == rings ? 0.0f : std::cos(a);
        profile.push_back({radius * r, half + radius * std::sin(a), r, std::sin(a), 0});
    }
    const float total = 2 * (half + radius);
    // v follows the height, not the row number, so the texture is not bunched up in the round
    // ends. With radius 0.5 and height 2, y = -1 gives 0, y = 0 gives 0.5 and y = 1 gives 1.
    for (ProfilePoint& p : profile) p.v = total > 0 ? (p.y + half + radius) / total : 0;
    MeshData mesh;
    Writer w(mesh);
    AddRevolution(w, profile.data(), static_cast<int>(profile.size()), std::max(segments, 3));
    return mesh;
}

MeshData MakePlane(const glm::vec2& size, const glm::vec2& tiles, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    MeshData mesh;
    Writer w(mesh);
    const glm::vec3 n(0, 1, 0);
    // A side cut into n cells has n + 1 vertices. With 2 subdivisions a row is 3 long, and the
    // cell at i = 1, j = 1 has the corners 4, 5, 8 and 7.
    const int row = subdivisions + 1;
    for (int j = 0; j <= subdivisions; ++j) {
        for (int i = 0; i <= subdivisions; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(subdivisions);
            const float v = static_cast<float>(j) / static_cast<float>(subdivisions);
            w.Vertex({(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, n, {u * tiles.x, v * tiles.y});
        }
    }
    for (int j = 0; j < subdivisions; ++j) {
        for (int i = 0; i < subdivisions; ++i) {
            const auto a = static_cast<std::uint32_t>(j * row + i);
            w.Quad(a, a + 1, a + 1 + static_cast<std::uint32_t>(row), a + static_cast<std::uint32_t>(row));
        }
    }
    return mesh;
}

MeshBuilder& MeshBuilder::Add(const MeshData& part, const glm::mat4& transform, const glm::vec4& color) {
    // Taken before anything is appended: the part's indices start at 0 and have to be moved past
    // the vertices already here.
    const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    // Under uneven scaling a normal moved like a point would no longer stand at right angles to
    // its surface; the inverse transpose keeps it so. It can change the length, hence the division
    // below.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(transform));
    for (std::size_t i = 0; i < part.positions.size(); ++i) {
        mesh_.positions.push_back(glm::vec3(transform * glm::vec4(part.positions[i], 1)));
        // Gaps are filled with an upward normal, zero uv and plain `color`, so each array grows by
        // one entry per vertex. Parts with and without uvs or colours can then be mixed and the
        // counts still match.
        const glm::vec3 n = i < part.normals.size() ? normalMatrix * part.normals[i] : glm::vec3(0, 1, 0);
        const float length = glm::length(n);
        mesh_.normals.push_back(length > 0 ? n / length : glm::vec3(0, 1, 0));
        mesh_.uvs.push_back(i < part.uvs.size() ? part.uvs[i] : glm::vec2(0));
        mesh_.colors.push_back(i < part.colors.size() ? part.colors[i] * color : color);
    }
    // A mirroring transform turns the winding inside out; swap it back.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0;
    // Steps by whole triangles; one or two indices left over at the end are dropped.
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const std::uint32_t a = base + part.indices[i];
        const std::uint32_t b = base + part.indices[i + 1];
        const std::uint32_t c = base + part.indices[i + 2];
        if (mirrored) mesh_.indices.insert(mesh_.indices.end(), {a, c, b});
        else mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    return *this;
}

}  // namespace engine
