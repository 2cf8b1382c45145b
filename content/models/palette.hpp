/*
 * Packs each named colour at compile time from a 0xRRGGBB literal into a vec4 of 0 to 1 floats, so
 * model builders and texture generators can share the same values. Alpha is passed separately and
 * defaults to opaque. Some tones appear under several names as separate literals, so changing one
 * leaves its twins as they were.
 */
#pragma once
// The game's colours in one place: bright, saturated cartoon tones that read at phone size.
// Models bake these into their vertex colours; scenes use them for materials, sky and fog.

#include <glm/vec4.hpp>

namespace trailshot::palette {

// Components pass through unclamped, so callers give them in 0 to 1.
constexpr glm::vec4 Rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }
// Shifts and masks out one byte per channel, then divides by 255: 0xff8a1f gives 1.0, 138/255 =
// 0.541 and 31/255 = 0.122. Bits above the low 24 are dropped, so alpha cannot be packed into the
// literal.
constexpr glm::vec4 Hex(unsigned rgb, float a = 1) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, a};
}

// Neutrals
constexpr glm::vec4 kWhite = Hex(0xffffff);
constexpr glm::vec4 kOffWhite = Hex(0xf4efe6);
constexpr glm::vec4 kInk = Hex(0x26282e);  // the darkest tone: eyes, tyres, muzzles
constexpr glm::vec4 kSteel = Hex(0x9aa4b1);
constexpr glm::vec4 kDarkSteel = Hex(0x555d69);
constexpr glm::vec4 kGunMetal = Hex(0x3d4350);
constexpr glm::vec4 kLockedGrey = Hex(0x8c8f96);

// Track
constexpr glm::vec4 kRoad = Hex(0x6d7380);
constexpr glm::vec4 kRoadDark = Hex(0x5a5f6b);
// Shared by the road texture's lines and the arrow boxes on corner pieces, which keeps the two
// paints alike.
constexpr glm::vec4 kLaneStripe = Hex(0xfdfdf7);
constexpr glm::vec4 kRoadEdge = Hex(0xf2e3c4);   // the sandy lip under the road
constexpr glm::vec4 kCurbRed = Hex(0xf2433a);
constexpr glm::vec4 kCurbWhite = Hex(0xfaf7f2);
constexpr glm::vec4 kGrass = Hex(0x57d14a);
constexpr glm::vec4 kGrassDark = Hex(0x36a83a);
// Both water tones go into the generated texture; the water plane's own vertices stay kWhite.
constexpr glm::vec4 kWaterDeep = Hex(0x1c8fe3);
constexpr glm::vec4 kWaterLight = Hex(0x62d3ff);
constexpr glm::vec4 kSkyTop = Hex(0x4da3ff);
constexpr glm::vec4 kSkyHorizon = Hex(0xc9ecff);
// Equal to kSkyHorizon, so whatever fades fully to fog ends on the horizon's tone; change the two
// together.
constexpr glm::vec4 kFog = Hex(0xc9ecff);
constexpr glm::vec4 kCloud = Hex(0xffffff);
// Used for the ramp's body and again in the arrow texture laid over it, so the strip blends with
// the ramp.
constexpr glm::vec4 kSlopeOrange = Hex(0xff8a1f);
constexpr glm::vec4 kSlopeOrangeDark = Hex(0xe0640e);
constexpr glm::vec4 kSlope2Blue = Hex(0x3b7bff);
constexpr glm::vec4 kSlope2Yellow = Hex(0xffd23a);
constexpr glm::vec4 kFinishBlack = Hex(0x22242a);
constexpr glm::vec4 kFinishWhite = Hex(0xffffff);
constexpr glm::vec4 kBannerRed = Hex(0xff3b5c);

// Gates: the panel colour says whether passing helps
constexpr glm::vec4 kGatePositive = Hex(0x2fd06a, 0.55f);
constexpr glm::vec4 kGatePositiveBlue = Hex(0x2f8dff, 0.55f);
constexpr glm::vec4 kGateNegative = Hex(0xff3b3b, 0.55f);
constexpr glm::vec4 kGateFrame = Hex(0xffffff);
constexpr glm::vec4 kGateFramePositive = Hex(0x1fae55);
constexpr glm::vec4 kGateFrameNegative = Hex(0xd92626);

// Hazards
constexpr glm::vec4 kHazardRed = Hex(0xff3030);
// Also colours the road-end blocks, finish arch balls, boss belt and checkpoint ring, so a change
// here reaches beyond hazards.
constexpr glm::vec4 kHazardYellow = Hex(0xffcc1a);
constexpr glm::vec4 kBlade = Hex(0xd9e1ea);
constexpr glm::vec4 kSpike = Hex(0xc7ced8);
constexpr glm::vec4 kTurntable = Hex(0x8d5cf6);
constexpr glm::vec4 kBulkhead = Hex(0xff6f3c);

// Props and targets
constexpr glm::vec4 kGlass = Hex(0x9fe8ff, 0.45f);
constexpr glm::vec4 kGlassFrame = Hex(0x3a8fd9);
constexpr glm::vec4 kWood = Hex(0xd9944a);
constexpr glm::vec4 kWoodDark = Hex(0xa8642a);
constexpr glm::vec4 kTargetRed = Hex(0xff3347);
constexpr glm::vec4 kTargetWhite = Hex(0xffffff);
// BalloonCluster reads entries 0 to 4 in a fixed loop, so keep at least five; entry 0 also colours
// the single balloon.
constexpr glm::vec4 kBalloonColors[] = {Hex(0xff4d6d), Hex(0xffd23a), Hex(0x4dc3ff), Hex(0x7ee05a), Hex(0xc06bff)};
constexpr glm::vec4 kBossSkin = Hex(0x8bd14a);
constexpr glm::vec4 kBossArmour = Hex(0x7a3fd1);

// Characters
constexpr glm::vec4 kRunnerShirt = Hex(0x2f8dff);
constexpr glm::vec4 kRunnerPants = Hex(0x2b3a67);
constexpr glm::vec4 kRunnerSkin = Hex(0xffc99a);
constexpr glm::vec4 kRunnerHair = Hex(0x5a3418);
constexpr glm::vec4 kRunnerShoe = Hex(0xffffff);
constexpr glm::vec4 kGuardArmour = Hex(0xc9d1dc);
constexpr glm::vec4 kGuardTunic = Hex(0xe53939);

// Castle
constexpr glm::vec4 kStone = Hex(0xe8dccb);
constexpr glm::vec4 kStoneDark = Hex(0xbfae98);
constexpr glm::vec4 kRoofColors[] = {Hex(0xf2433a), Hex(0x3b7bff), Hex(0x8d5cf6), Hex(0x19b38a)};
constexpr glm::vec4 kDoor = Hex(0x7a4a22);
constexpr glm::vec4 kFlag = Hex(0xffd23a);

// Guns
constexpr glm::vec4 kGunBody = Hex(0x3d4350);
constexpr glm::vec4 kGunGrip = Hex(0x8a5a2b);
constexpr glm::vec4 kGunAccentOrange = Hex(0xff8a1f);
constexpr glm::vec4 kGunAccentGreen = Hex(0x35d46a);
constexpr glm::vec4 kGunAccentPurple = Hex(0x9b5cff);
constexpr glm::vec4 kGunAccentCyan = Hex(0x2fe0ff);
constexpr glm::vec4 kGunGold = Hex(0xffc21a);
constexpr glm::vec4 kGunRed = Hex(0xee3b3b);
constexpr glm::vec4 kStand = Hex(0xffcc1a);

// Bullet skins 0-5, the main tone of each (power chooses the skin)
constexpr glm::vec4 kBrass = Hex(0xe0b040);
constexpr glm::vec4 kCopper = Hex(0xd9743a);
constexpr glm::vec4 kSilver = Hex(0xd3dae3);
constexpr glm::vec4 kGold = Hex(0xffd21a);
constexpr glm::vec4 kPlasma = Hex(0x34c6ff);
constexpr glm::vec4 kPlasmaCore = Hex(0xe6fbff);
constexpr glm::vec4 kFire = Hex(0xff3a1f);
constexpr glm::vec4 kFireGlow = Hex(0xffc21a);
constexpr glm::vec4 kLead = Hex(0x8a8f98);
// Indexed by skin number, so the order matters: 4 is kPlasma and 5 is kFire. It must stay below
// the tones it copies.
constexpr glm::vec4 kSkinColors[] = {kBrass, kCopper, kSilver, kGold, kPlasma, kFire};

}  // namespace trailshot::palette
