// Roadside guns and the eight finish guns. Barrels lie along +x (the game turns guns with that
// convention); each finish gun has its own outline and colours so the select screen reads.

#include "content/models/model_groups.hpp"
#include "content/models/models.hpp"
#include "content/models/palette.hpp"
#include "content/models/shape_kit.hpp"

#include <cmath>
#include <numbers>

namespace trailshot::models {
namespace {

namespace p = palette;

constexpr float kPi = std::numbers::pi_v<float>;

void Barrel(MeshBuilder& b, float fromX, float toX, float y, float z, float radius, const glm::vec4& color, int sides = 12) {
    AddRod(b, {fromX, y, z}, {toX, y, z}, radius, color, sides);
}

// A dark muzzle disc at the end of a barrel, so the gun reads as hollow.
void Muzzle(MeshBuilder& b, float x, float y, float z, float radius) {
    b.Add(engine::MakeDisc(radius, 10), Place({x + 0.002f, y, z}, {0, 0, -90}), p::kInk);
}

// Roadside pistol: grip bottom at the origin, barrel to x = 1.1.
MeshData Pistol() {
    MeshBuilder b;
    AddBox(b, {0.15f, 0.62f, 0}, {1.3f, 0.32f, 0.26f}, p::kGunBody);          // slide
    AddBox(b, {0.15f, 0.8f, 0}, {1.2f, 0.05f, 0.16f}, p::kSteel);             // top rib
    Barrel(b, 0.8f, 1.1f, 0.62f, 0, 0.1f, p::kDarkSteel);
    Muzzle(b, 1.1f, 0.62f, 0, 0.07f);
    AddBox(b, {-0.28f, 0.25f, 0}, {0.3f, 0.55f, 0.22f}, p::kGunGrip, {0, 0, -12});  // grip
    AddBox(b, {0.05f, 0.38f, 0}, {0.3f, 0.05f, 0.08f}, p::kGunBody);          // trigger guard
    AddBox(b, {0.0f, 0.42f, 0}, {0.05f, 0.14f, 0.05f}, p::kInk);              // trigger
    AddBox(b, {0.15f, 0.62f, 0.14f}, {0.9f, 0.08f, 0.02f}, p::kGunAccentOrange);  // stripe
    AddBox(b, {0.15f, 0.62f, -0.14f}, {0.9f, 0.08f, 0.02f}, p::kGunAccentOrange);
    return b.Take();
}

// A striped post on a round foot; the gun sits on its top at y 1.4.
MeshData Stand(float height, const glm::vec4& color) {
    MeshBuilder b;
    b.Add(engine::MakeCylinder(0.55f, 0.16f, 16), Place({0, 0.08f, 0}), p::kGunMetal);
    AddRod(b, {0, 0.16f, 0}, {0, height, 0}, 0.14f, color, 12);
    for (int i = 0; i < 3; ++i) {
        const float y = 0.4f + static_cast<float>(i) * (height - 0.6f) / 3;
        b.Add(engine::MakeCylinder(0.15f, 0.12f, 12), Place({0, y, 0}), p::kInk);
    }
    b.Add(engine::MakeCylinder(0.3f, 0.1f, 14), Place({0, height - 0.05f, 0}), p::kGunMetal);
    return b.Take();
}

// The "Anaconda" revolver: long barrel with a rib, wooden grip, and an open frame where the
// loaded magazine becomes its cylinder (centred at (0.05, 0.75, 0)).
MeshData Anaconda() {
    MeshBuilder b;
    const float y = 0.75f;
    AddBox(b, {0.3f, y, 0}, {0.2f, 0.4f, 0.28f}, p::kSilver);                 // frame, front of the window
    AddBox(b, {-0.25f, y, 0}, {0.2f, 0.4f, 0.28f}, p::kSilver);               // ... and behind it
    AddBox(b, {0.03f, y + 0.24f, 0}, {0.7f, 0.08f, 0.2f}, p::kSilver);        // top strap
    AddBox(b, {0.03f, y - 0.26f, 0}, {0.7f, 0.06f, 0.14f}, p::kSteel);        // bottom strap
    AddRod(b, {-0.25f, y, 0}, {0.3f, y, 0}, 0.04f, p::kInk, 8);               // the cylinder pin
    for (float x : {-0.17f, 0.22f})                                              // rings the cylinder turns in
        b.Add(engine::MakeTorus(0.25f, 0.03f, 16, 4), Along({x, y, 0}, {1, 0, 0}), p::kSteel);
    Barrel(b, 0.3f, 1.55f, y + 0.06f, 0, 0.12f, p::kSilver, 14);
    AddBox(b, {0.92f, y + 0.2f, 0}, {1.26f, 0.1f, 0.1f}, p::kSilver);         // rib
    AddBox(b, {0.92f, y - 0.08f, 0}, {1.26f, 0.1f, 0.16f}, p::kSteel);        // ejector shroud
    Muzzle(b, 1.55f, y + 0.06f, 0, 0.08f);
    AddBox(b, {1.5f, y + 0.29f, 0}, {0.06f, 0.08f, 0.04f}, p::kGunRed);       // front sight
    AddBox(b, {-0.5f, y + 0.25f, 0}, {0.14f, 0.12f, 0.06f}, p::kSteel, {0, 0, 30});  // hammer
    AddBox(b, {-0.55f, 0.32f, 0}, {0.32f, 0.7f, 0.26f}, p::kGunGrip, {0, 0, -18});
    b.Add(engine::MakeTorus(0.12f, 0.03f, 12, 4), Place({-0.1f, 0.45f, 0}, {90, 0, 0}), p::kSilver);  // trigger guard
    return b.Take();
}

// A revolver magazine standing on the road: two plates on a hub, `chambers` holes round the
// axis (local x) at kChamberRing, the drum centred at kDrumHeight on a small cradle. The bullets
// sit between the plates, visible from every side.
MeshData Magazine(int chambers) {
    MeshBuilder b;
    const glm::vec3 centre(0, kDrumHeight, 0);
    for (float x : {-0.2f, 0.2f}) {
        b.Add(engine::MakeCylinder(kDrumRadius, 0.06f, 18), Along(centre + glm::vec3(x, 0, 0), {1, 0, 0}), p::kGunMetal);
        for (int i = 0; i < chambers; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(chambers);
            const glm::vec3 hole = centre + glm::vec3(x + (x < 0 ? -0.031f : 0.031f), std::cos(a) * kChamberRing, std::sin(a) * kChamberRing);
            b.Add(engine::MakeDisc(0.12f, 10), Along(hole, {x < 0 ? -1.0f : 1.0f, 0, 0}), p::kInk);
        }
    }
    AddRod(b, centre - glm::vec3(0.26f, 0, 0), centre + glm::vec3(0.26f, 0, 0), 0.09f, p::kGunAccentOrange, 10);  // hub
    AddBox(b, {0, 0.06f, 0}, {0.6f, 0.12f, 0.7f}, p::kDarkSteel);            // cradle
    for (float z : {-0.28f, 0.28f}) AddBox(b, {0, 0.17f, z}, {0.5f, 0.14f, 0.12f}, p::kDarkSteel, {z * 80, 0, 0});
    return b.Take();
}

// One slot of a pistol barrier: a tray segment with an empty socket on a leg down to the road.
// The slot's point is the centre of the upright bullet it holds; the tray sits under it.
MeshData GunSlot() {
    MeshBuilder b;
    AddBox(b, {0, -0.2f, 0}, {0.3f, 0.16f, 0.36f}, p::kGunMetal);
    b.Add(engine::MakeTorus(0.12f, 0.025f, 12, 4), Place({0, -0.115f, 0}), p::kGunAccentOrange);
    b.Add(engine::MakeDisc(0.1f, 10), Place({0, -0.118f, 0}), p::kInk);
    AddRod(b, {0, -0.28f, 0}, {0, -kSlotHeight, 0}, 0.035f, p::kDarkSteel, 6);
    return b.Take();
}

// Finish guns: grip bottom near the origin, barrel along +x, 2 to 3 m long.

MeshData Blaster() {  // 0: a chunky orange toy pistol
    MeshBuilder b;
    AddBox(b, {0.2f, 0.75f, 0}, {1.4f, 0.5f, 0.4f}, p::kGunAccentOrange);
    AddBox(b, {0.2f, 1.05f, 0}, {1.1f, 0.12f, 0.3f}, p::kGunBody);
    Barrel(b, 0.9f, 1.5f, 0.78f, 0, 0.16f, p::kGunBody);
    b.Add(engine::MakeTorus(0.17f, 0.05f, 12, 4), Along({1.3f, 0.78f, 0}, {1, 0, 0}), p::kHazardYellow);
    Muzzle(b, 1.5f, 0.78f, 0, 0.11f);
    AddBox(b, {-0.3f, 0.3f, 0}, {0.38f, 0.7f, 0.34f}, p::kGunBody, {0, 0, -14});
    AddBox(b, {0.1f, 0.44f, 0}, {0.36f, 0.06f, 0.12f}, p::kGunBody);
    return b.Take();
}

MeshData Shotgun() {  // 1: double barrel with a wooden stock
    MeshBuilder b;
    for (float z : {-0.09f, 0.09f}) {
        Barrel(b, 0.1f, 2.1f, 0.8f, z, 0.09f, p::kDarkSteel);
        Muzzle(b, 2.1f, 0.8f, z, 0.06f);
    }
    AddBox(b, {0.0f, 0.76f, 0}, {0.5f, 0.26f, 0.3f}, p::kSteel);               // receiver
    AddBox(b, {0.9f, 0.64f, 0}, {1.0f, 0.14f, 0.26f}, p::kGunGrip);            // fore-end
    AddBox(b, {-0.7f, 0.62f, 0}, {1.0f, 0.3f, 0.24f}, p::kGunGrip, {0, 0, 12});  // stock
    AddBox(b, {-1.18f, 0.5f, 0}, {0.08f, 0.5f, 0.26f}, p::kInk, {0, 0, 12});     // butt pad
    AddBox(b, {-0.15f, 0.5f, 0}, {0.2f, 0.3f, 0.2f}, p::kGunGrip, {0, 0, -20});
    return b.Take();
}

MeshData AssaultRifle() {  // 2: green rifle with a scope and a curved magazine
    MeshBuilder b;
    const glm::vec4 green = p::kGunAccentGreen * glm::vec4(0.7f, 0.8f, 0.7f, 1);
    AddBox(b, {0.2f, 0.8f, 0}, {1.4f, 0.32f, 0.24f}, green);
    Barrel(b, 0.9f, 2.0f, 0.84f, 0, 0.06f, p::kGunBody);
    AddBox(b, {1.1f, 0.82f, 0}, {0.5f, 0.2f, 0.22f}, p::kGunBody);              // hand guard
    Muzzle(b, 2.0f, 0.84f, 0, 0.045f);
    Barrel(b, -0.1f, 0.6f, 1.1f, 0, 0.08f, p::kInk);                             // scope
    b.Add(engine::MakeDisc(0.06f, 10), Place({0.602f, 1.1f, 0}, {0, 0, -90}), p::kGunAccentCyan);
    for (float x : {0.05f, 0.45f}) AddBox(b, {x, 1.0f, 0}, {0.06f, 0.12f, 0.08f}, p::kInk);
    AddBox(b, {0.35f, 0.45f, 0}, {0.22f, 0.5f, 0.16f}, p::kGunBody, {0, 0, -15});  // magazine
    AddBox(b, {-0.2f, 0.48f, 0}, {0.2f, 0.4f, 0.2f}, p::kGunBody, {0, 0, -18});
    AddBox(b, {-0.85f, 0.74f, 0}, {0.7f, 0.28f, 0.2f}, green, {0, 0, 6});
    return b.Take();
}

MeshData Minigun() {  // 3: a six-barrel rotary gun with a carry handle
    MeshBuilder b;
    const float y = 0.85f;
    AddBox(b, {-0.2f, y, 0}, {0.9f, 0.5f, 0.5f}, p::kGunBody);
    for (int i = 0; i < 6; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 6;
        const float dy = std::cos(a) * 0.15f, dz = std::sin(a) * 0.15f;
        Barrel(b, 0.25f, 2.0f, y + dy, dz, 0.05f, p::kSteel, 8);
        Muzzle(b, 2.0f, y + dy, dz, 0.035f);
    }
    for (float x : {0.4f, 1.2f, 1.9f}) b.Add(engine::MakeCylinder(0.24f, 0.08f, 14), Along({x, y, 0}, {1, 0, 0}), p::kGunRed);
    AddRod(b, {-0.5f, y + 0.25f, 0}, {-0.5f, y + 0.5f, 0}, 0.04f, p::kInk, 6);
    AddRod(b, {0.1f, y + 0.25f, 0}, {0.1f, y + 0.5f, 0}, 0.04f, p::kInk, 6);
    AddRod(b, {-0.5f, y + 0.5f, 0}, {0.1f, y + 0.5f, 0}, 0.05f, p::kInk, 6);
    AddBox(b, {-0.4f, 0.42f, 0}, {0.22f, 0.5f, 0.2f}, p::kGunBody, {0, 0, -10});
    b.Add(engine::MakeCylinder(0.28f, 0.3f, 12), Place({-0.3f, y - 0.05f, 0.42f}, {90, 0, 0}), p::kHazardYellow);  // ammo drum
    return b.Take();
}

MeshData Bazooka() {  // 4: a green tube with a red warhead poking out
    MeshBuilder b;
    const float y = 0.9f;
    const glm::vec4 olive(0.45f, 0.6f, 0.25f, 1);
    Barrel(b, -1.1f, 1.1f, y, 0, 0.2f, olive, 14);
    for (float x : {-1.1f, 1.1f}) b.Add(engine::MakeCylinder(0.24f, 0.12f, 14), Along({x, y, 0}, {1, 0, 0}), p::kGunBody);
    AddCone(b, {1.16f, y, 0}, {1.55f, y, 0}, 0.17f, p::kGunRed, 12);
    AddBox(b, {0.1f, y - 0.35f, 0}, {0.18f, 0.45f, 0.16f}, p::kGunBody, {0, 0, -10});
    AddBox(b, {-0.5f, y - 0.3f, 0}, {0.16f, 0.35f, 0.14f}, p::kGunBody);
    AddBox(b, {0.2f, y + 0.28f, 0.1f}, {0.3f, 0.2f, 0.06f}, p::kHazardYellow);   // sight
    b.Add(engine::MakeDisc(0.16f, 12), Place({-1.162f, y, 0}, {0, 0, 90}), p::kInk);
    return b.Take();
}

MeshData Cannon() {  // 5: a black ship's cannon on a wooden carriage with wheels
    MeshBuilder b;
    const float y = 0.9f;
    b.Add(engine::MakeCone(0.4f, 2.2f, 14), Along({0.4f, y, 0}, {1, 0, 0}, {1, 1, 1}), p::kGunBody);
    Barrel(b, -0.6f, 1.55f, y, 0, 0.24f, p::kGunBody, 14);
    b.Add(engine::MakeTorus(0.27f, 0.06f, 14, 4), Along({1.5f, y, 0}, {1, 0, 0}), p::kGunGold);
    b.Add(engine::MakeTorus(0.3f, 0.05f, 14, 4), Along({-0.2f, y, 0}, {1, 0, 0}), p::kGunGold);
    AddBall(b, {-0.75f, y, 0}, 0.2f, p::kGunBody, 10, 6);
    Muzzle(b, 1.55f, y, 0, 0.17f);
    AddBox(b, {0, 0.45f, 0}, {1.6f, 0.35f, 0.6f}, p::kWood);
    for (float x : {-0.5f, 0.55f})
        for (float z : {-0.38f, 0.38f}) {
            b.Add(engine::MakeCylinder(0.34f, 0.12f, 14), Place({x, 0.34f, z}, {90, 0, 0}), p::kWoodDark);
            b.Add(engine::MakeCylinder(0.1f, 0.14f, 8), Place({x, 0.34f, z}, {90, 0, 0}), p::kGunGold);
        }
    return b.Take();
}

MeshData Laser() {  // 6: a purple sci-fi gun with glowing cyan coils
    MeshBuilder b;
    const float y = 0.85f;
    AddBox(b, {0.1f, y, 0}, {1.2f, 0.42f, 0.36f}, p::kGunAccentPurple);
    AddBox(b, {0.1f, y + 0.26f, 0}, {0.9f, 0.1f, 0.2f}, p::kWhite);
    Barrel(b, 0.7f, 1.9f, y, 0, 0.1f, p::kWhite, 12);
    for (int i = 0; i < 4; ++i)
        b.Add(engine::MakeTorus(0.15f, 0.045f, 12, 4), Along({0.9f + 0.25f * static_cast<float>(i), y, 0}, {1, 0, 0}),
              p::kGunAccentCyan);
    AddBall(b, {1.95f, y, 0}, 0.12f, p::kGunAccentCyan, 10, 6);
    AddBox(b, {-0.3f, 0.4f, 0}, {0.3f, 0.55f, 0.28f}, p::kGunBody, {0, 0, -15});
    AddBox(b, {-0.55f, y + 0.05f, 0}, {0.3f, 0.5f, 0.3f}, p::kGunAccentCyan);     // power cell
    return b.Take();
}

MeshData GoldenDrum() {  // 7: a golden gun with a big drum magazine and a long barrel
    MeshBuilder b;
    const float y = 0.85f;
    AddBox(b, {0.1f, y, 0}, {1.3f, 0.38f, 0.3f}, p::kGunGold);
    for (float z : {-0.11f, 0.11f}) {  // two barrels: it fires in pairs
        Barrel(b, 0.7f, 2.3f, y + 0.04f, z, 0.08f, p::kGunGold, 12);
        Muzzle(b, 2.3f, y + 0.04f, z, 0.055f);
    }
    AddBox(b, {1.3f, y + 0.04f, 0}, {0.9f, 0.22f, 0.4f}, p::kGunBody);             // cooling jacket
    for (int i = 0; i < 5; ++i) AddBox(b, {0.95f + 0.18f * static_cast<float>(i), y + 0.04f, 0}, {0.06f, 0.25f, 0.43f}, p::kGunGold);
    b.Add(engine::MakeCylinder(0.36f, 0.3f, 16), Place({0.2f, y - 0.32f, 0}, {90, 0, 0}), p::kGunBody);  // drum
    b.Add(engine::MakeCylinder(0.2f, 0.32f, 12), Place({0.2f, y - 0.32f, 0}, {90, 0, 0}), p::kGunGold);
    AddBox(b, {-0.35f, 0.4f, 0}, {0.26f, 0.55f, 0.24f}, p::kGunBody, {0, 0, -15});
    AddBox(b, {-0.9f, y - 0.05f, 0}, {0.8f, 0.3f, 0.22f}, p::kGunGold, {0, 0, 8});
    AddBall(b, {0.1f, y + 0.3f, 0}, 0.1f, p::kGunRed, 8, 5);                      // a gem on top
    return b.Take();
}

MeshData GunRack() {
    MeshBuilder b;
    AddBox(b, {0, 0.25f, 0}, {3, 0.5f, 1.2f}, p::kWood);
    AddBox(b, {0, 0.52f, 0}, {3.1f, 0.06f, 1.3f}, p::kWoodDark);
    for (float x : {-1.2f, 1.2f}) AddBox(b, {x, 0.8f, 0}, {0.14f, 0.6f, 0.14f}, p::kWoodDark);
    return b.Take();
}

// A finish shell for the arcing weapons: a dark ball with a glowing band.
MeshData FinishShell() {
    MeshBuilder b;
    AddBall(b, {0, 0, 0}, 0.32f, p::kGunBody, 12, 8);
    b.Add(engine::MakeTorus(0.3f, 0.06f, 14, 4), Place({0, 0, 0}, {90, 0, 0}), p::kHazardYellow);
    AddCone(b, {0, 0, -0.28f}, {0, 0, -0.62f}, 0.16f, p::kGunRed, 10);  // the fuse flame behind
    return b.Take();
}

// Skins 1 and 2: the same gun in a desert camouflage or a neon finish, with a muzzle brake that
// moves its fire positions forward by kSkinMuzzle.
glm::vec4 Camo(const glm::vec4& c) {
    const float light = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    const glm::vec4 sand(0.82f, 0.7f, 0.48f, 1), olive(0.42f, 0.45f, 0.26f, 1);
    return glm::vec4(glm::mix(glm::vec3(olive), glm::vec3(sand), light), c.a);
}
glm::vec4 Neon(const glm::vec4& c) {
    const float light = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    const glm::vec4 deep(0.35f, 0.05f, 0.55f, 1), glow(0.2f, 1.0f, 0.85f, 1);
    return glm::vec4(glm::mix(glm::vec3(deep), glm::vec3(glow), light * light), c.a);
}

MeshData Skinned(MeshData mesh, int skin, int gun) {
    for (glm::vec4& c : mesh.colors) c = skin == 1 ? Camo(c) : Neon(c);
    MeshBuilder b;
    b.Add(std::move(mesh), glm::mat4(1), glm::vec4(1));
    const FinishMuzzles m = FinishGunMuzzles(gun);
    for (int k = 0; k < m.count; ++k) {
        const glm::vec3 at = m.at[static_cast<std::size_t>(k)];
        const glm::vec4 brake = skin == 1 ? glm::vec4(0.25f, 0.24f, 0.2f, 1) : glm::vec4(0.95f, 0.3f, 0.9f, 1);
        AddRod(b, at, at + glm::vec3(kSkinMuzzle, 0, 0), 0.07f, brake, 10);
        Muzzle(b, at.x + kSkinMuzzle, at.y, at.z, 0.05f);
    }
    return b.Take();
}

// The same model with every colour turned to a flat grey of its brightness: the locked look.
MeshData Locked(MeshData mesh) {
    for (glm::vec4& c : mesh.colors) {
        const float light = 0.35f + 0.4f * (0.3f * c.r + 0.59f * c.g + 0.11f * c.b);
        c = glm::vec4(light * p::kLockedGrey.r / 0.55f, light * p::kLockedGrey.g / 0.55f, light * p::kLockedGrey.b / 0.55f, c.a);
    }
    return mesh;
}

}  // namespace

std::string_view MagazineMesh(int chambers) {
    static constexpr std::string_view kNames[] = {"magazine_1", "magazine_2", "magazine_3", "magazine_4",
                                                  "magazine_5", "magazine_6", "magazine_7", "magazine_8"};
    static_assert(std::size(kNames) == kMaxMagazineSlots);
    const int i = chambers < 1 ? 0 : chambers > kMaxMagazineSlots ? kMaxMagazineSlots - 1 : chambers - 1;
    return kNames[i];
}

FinishMuzzles FinishGunMuzzles(int gun) {
    switch (gun < 0 ? 0 : gun >= kFinishGunCount ? kFinishGunCount - 1 : gun) {
        case 0: return {{{{1.5f, 0.78f, 0}}}, 1};
        case 1: return {{{{2.1f, 0.8f, 0}}}, 1};
        case 2: return {{{{2.0f, 0.84f, 0}}}, 1};
        case 3: return {{{{2.0f, 0.85f, 0}}}, 1};
        case 4: return {{{{1.55f, 0.9f, 0}}}, 1};
        case 5: return {{{{1.55f, 0.9f, 0}}}, 1};
        case 6: return {{{{2.07f, 0.85f, 0}}}, 1};
        default: return {{{{2.3f, 0.89f, -0.11f}, {2.3f, 0.89f, 0.11f}}}, 2};
    }
}

std::string FinishGunSkinMesh(int gun, int skin) {
    if (skin <= 0) return std::string(FinishGunMesh(gun));
    return std::string(FinishGunMesh(gun)) + (skin == 1 ? "_skin1" : "_skin2");
}

std::string_view FinishGunMesh(int gun, bool locked) {
    static constexpr std::string_view kLocked[] = {"finish_gun_0_locked", "finish_gun_1_locked", "finish_gun_2_locked",
                                                   "finish_gun_3_locked", "finish_gun_4_locked", "finish_gun_5_locked",
                                                   "finish_gun_6_locked", "finish_gun_7_locked"};
    const auto i = static_cast<std::size_t>(gun < 0 ? 0 : gun >= kFinishGunCount ? kFinishGunCount - 1 : gun);
    return locked ? kLocked[i] : kFinishGuns[i];
}

void RegisterGunModels(engine::MeshLibrary& library) {
    Register(library, kPistol, Pistol());
    Register(library, kPistolStand, Stand(1.4f, p::kStand));
    Register(library, kAnaconda, Anaconda());
    Register(library, kAnacondaStand, Stand(1.4f, p::kGunRed));
    for (int chambers = 1; chambers <= kMaxMagazineSlots; ++chambers) Register(library, MagazineMesh(chambers), Magazine(chambers));
    Register(library, kGunSlot, GunSlot());
    MeshData (*const guns[])() = {Blaster, Shotgun, AssaultRifle, Minigun, Bazooka, Cannon, Laser, GoldenDrum};
    for (int i = 0; i < kFinishGunCount; ++i) {
        MeshData gun = guns[i]();
        Register(library, FinishGunMesh(i, true), Locked(gun));
        Register(library, FinishGunSkinMesh(i, 1), Skinned(gun, 1, i));
        Register(library, FinishGunSkinMesh(i, 2), Skinned(gun, 2, i));
        Register(library, FinishGunMesh(i, false), std::move(gun));
    }
    Register(library, kGunRack, GunRack());
    Register(library, kFinishShell, FinishShell());
}

}  // namespace trailshot::models
