#pragma once
// Every model and texture of the game, built procedurally and registered in the mesh library by
// the stable names below. Templates attach them by name (MeshLibrary::FindMesh).
//
// Frame of every model: +z forward, +y up, +x right (left-handed), metres. The road is 6.4 wide
// (half width 3.2) and the runner 1.6 tall. Roadside and finish guns point their barrels along
// +x, the axis the game turns them by. Models stand on y = 0 unless their note says otherwise.
// Whatever has a front (runner, guards, boss, target board, castle gates) shows it on +z; the
// level yaws it to face the way it should.

#include "engine/view/mesh_library.hpp"

#include <glm/vec3.hpp>

#include <array>
#include <string>

#include <span>
#include <string_view>

namespace trailshot::models {

// Track
inline constexpr std::string_view kRoadStraight = "road_straight";     // 1 m of road from z 0 to 1, curbs and lip; stretch along z
inline constexpr std::string_view kRoadSurface = "road_surface";       // 6.4 × 1 m top only, uv u across, v 0..1 along; for tex_road
inline constexpr std::string_view kRoadTurnRight = "road_turn_right";  // 6.4 square corner centred on 0: in from -z, out to +x
inline constexpr std::string_view kRoadTurnLeft = "road_turn_left";    // the mirror: in from -z, out to -x
inline constexpr std::string_view kRoadEnd = "road_end";               // the run-end piece: a stop block across the road
inline constexpr std::string_view kHalfLine = "half_line";             // a low divider 10 m along z on x = 0 (one half closed)
inline constexpr std::string_view kHalfLineBorder = "half_line_border"; // its striped end post
inline constexpr std::string_view kSlopeOrange = "slope_orange";       // ramp 3 wide, 4 long (-z low, +z high), 1 tall
inline constexpr std::string_view kSlopeOrangeArrows = "slope_orange_arrows";  // strip on its slope, uv v up the slope
inline constexpr std::string_view kSlope2 = "slope2";                   // full-width blue and yellow kicker, 6.4 wide, 3 long, 1.2 tall
inline constexpr std::string_view kFinishLine = "finish_line";         // chequered strip across the road, 6.4 × 1.2
inline constexpr std::string_view kFinishArch = "finish_arch";         // arch with banner over the finish line
inline constexpr std::string_view kWaterPlane = "water_plane";         // 10 × 10 plane, uv 0..2; for tex_water
inline constexpr std::string_view kCloud = "cloud";                    // a puffy cloud about 8 wide, centred on 0
inline constexpr std::string_view kIsland = "island";                  // grassy rock the scenery floats on, 12 wide, top at y 0

// Pickups, gates, hazards
inline constexpr std::string_view kGateFrame = "gate_frame";          // posts and top bar, 3.2 wide inside, 3 tall
inline constexpr std::string_view kGatePanelPositive = "gate_panel_positive";  // translucent green panel (draw blended)
inline constexpr std::string_view kGatePanelPositiveBlue = "gate_panel_positive_blue";
inline constexpr std::string_view kGatePanelNegative = "gate_panel_negative";  // translucent red panel (draw blended)
inline constexpr std::string_view kSaw = "saw";                       // flat spinning blade, radius 0.8, hub at y 0.3; spin about y
inline constexpr std::string_view kSawRail = "saw_rail";              // slot 5 m long along x, flat on the road
inline constexpr std::string_view kNail = "nail";                     // spinning spike post, 1.2 tall
inline constexpr std::string_view kNailBoard = "nail_board";          // base plate 3 × 2
inline constexpr std::string_view kNailBoardSpikes = "nail_board_spikes";  // the spikes that rise out of it (animated)
inline constexpr std::string_view kTurntable = "turntable";           // purple disc radius 1.8, top at y 0.15
inline constexpr std::string_view kBulkhead = "bulkhead";             // kBulkheadWallWidth of wall along x, 1.4 tall; stretch along x
inline constexpr std::string_view kBulkheadBorder = "bulkhead_border"; // end post of the wall, modelled 1/kBulkheadStretch as wide
// A bulkhead of level "scale" s is s × this wide: at the largest shipped scale (3) it stays inside
// the 0.85 the runner keeps from its middle, less the runner's half width (0.4).
inline constexpr float kBulkheadWallWidth = 0.25f;
// The wall's fit stretches its end posts by this much along x, whatever its scale.
inline constexpr float kBulkheadStretch = 4.450537f;

// Barriers and targets
inline constexpr std::string_view kGlassPane = "glass_pane";          // translucent pane 3 × 2.6 (draw blended)
inline constexpr std::string_view kGlassFrame = "glass_frame";        // its blue frame
inline constexpr std::string_view kGlassShard = "glass_shard";        // a piece of broken pane
inline constexpr std::string_view kCrate = "crate";                   // wooden crate 1.6 cube
inline constexpr std::string_view kCratePlank = "crate_plank";        // debris of a broken crate
inline constexpr std::string_view kTargetBoard = "target_board";      // bullseye 2 across on a stand, centre at y 1.6
inline constexpr std::string_view kBalloon = "balloon";               // one balloon with its string, knot at y 0
inline constexpr std::string_view kBalloonCluster = "balloon_cluster"; // five balloons tied to a weight, 3.5 tall
inline constexpr std::string_view kBalloonWeight = "balloon_weight";   // the weight with five strings up to kBalloonKnots
// Where the weight's strings end: a cluster's balloons ("balloon", knot at y 0) stand here.
inline constexpr float kBalloonKnots[5][3] = {{0, 1.35f, 0}, {-0.7f, 1.05f, 0.2f}, {0.7f, 1.05f, 0.2f}, {-0.4f, 1.75f, -0.2f},
                                              {0.4f, 1.75f, -0.2f}};
inline constexpr std::string_view kBoss = "boss";                     // a big brute 3 tall
inline constexpr std::string_view kTargetPiece = "target_board_piece"; // a chip of a broken target board
inline constexpr std::string_view kHpBar = "hp_bar_fill";             // a castle's hit-point fill, x -4 to 0, facing +z (scale x = hp share)
inline constexpr std::string_view kHpBarFrame = "hp_bar_frame";       // the dark frame behind it, 4.2 wide, centred
inline constexpr std::string_view kGateTop = "gate_top";              // white sign over a gate's top bar (tinted), 3.8 wide
inline constexpr std::string_view kCheckpointSparkle = "checkpoint_sparkle";  // golden ring across the road, centre y 1.6

// Effects: bursts around their origin (flames stand on it)
inline constexpr std::string_view kEffReload = "eff_reload";
inline constexpr std::string_view kEffMuzzleFlash = "eff_muzzle_flash";
inline constexpr std::string_view kEffBulletHit = "eff_bullet_hit";
inline constexpr std::string_view kEffBulletBreak = "eff_bullet_break";
inline constexpr std::string_view kEffBombSmall = "eff_bomb_small";
inline constexpr std::string_view kEffBombMedium = "eff_bomb_medium";
inline constexpr std::string_view kEffBombLarge = "eff_bomb_large";
inline constexpr std::string_view kEffStoneChips = "eff_stone_chips";
inline constexpr std::string_view kEffStoneBlocks = "eff_stone_blocks";
inline constexpr std::string_view kEffCollapse = "eff_collapse";
inline constexpr std::string_view kEffFireSmall = "eff_fire_small";
inline constexpr std::string_view kEffFireLarge = "eff_fire_large";

// Characters
inline constexpr std::string_view kRunner = "runner";                 // 1.6 tall, facing +z
inline constexpr std::string_view kGuard = "guard";                   // castle guard 1.4 tall with a spear

// Roadside guns (barrels along +x)
inline constexpr std::string_view kPistol = "pistol";                 // pistol 1.6 long, grip bottom at the origin
inline constexpr std::string_view kPistolStand = "pistol_stand";      // the post it turns on, 1.4 tall
inline constexpr std::string_view kAnaconda = "anaconda";             // the big revolver, 2.4 long
inline constexpr std::string_view kAnacondaStand = "anaconda_stand";
inline constexpr std::string_view kGunSlot = "gun_slot";              // a pistol slot: tray and socket under an upright bullet
inline constexpr float kSlotHeight = 0.75f;                            // ... whose centre is this high
// A revolver magazine standing on the road: `chambers` (1 to 8) round its axis, local x.
std::string_view MagazineMesh(int chambers);
inline constexpr int kMaxMagazineSlots = 8;
inline constexpr float kDrumHeight = 0.62f;   // its axis above the road
inline constexpr float kDrumRadius = 0.42f;
inline constexpr float kChamberRing = 0.26f;  // the chambers' distance from the axis
// Where the Anaconda's open frame takes a magazine, in the revolver model's frame (the drum's axis).
inline constexpr glm::vec3 kAnacondaCylinder{0.03f, 0.75f, 0};

// Finish guns 0-7 (barrels along +x), all about 2-3 m long
inline constexpr std::string_view kFinishGuns[] = {"finish_gun_0", "finish_gun_1", "finish_gun_2", "finish_gun_3",
                                                   "finish_gun_4", "finish_gun_5", "finish_gun_6", "finish_gun_7"};
inline constexpr int kFinishGunCount = 8;
// Gun 0 blaster, 1 double-barrel shotgun, 2 rifle, 3 minigun, 4 bazooka, 5 cannon, 6 laser,
// 7 golden drum gun. `locked` gives the same gun in flat greys (not yet bought). Clamped to 0..7.
std::string_view FinishGunMesh(int gun, bool locked = false);
inline constexpr std::string_view kGunRack = "gun_rack";              // stand the finish guns rest on
// Skins 1 (desert camouflage) and 2 (neon) of a finish gun: the same outline plus a muzzle brake
// kSkinMuzzle long on every barrel. Skin 0 is the gun's own mesh.
std::string FinishGunSkinMesh(int gun, int skin);
inline constexpr float kSkinMuzzle = 0.25f;
// Where a finish gun's barrels end in its own model space (barrel along +x): entry 0 the main
// one, entry 1 the second barrel of gun 7.
struct FinishMuzzles {
    std::array<glm::vec3, 2> at;
    int count;
};
FinishMuzzles FinishGunMuzzles(int gun);
inline constexpr std::string_view kFinishShell = "finish_shell";      // arcing weapons' shell, 0.64 across, fuse along -z

// Castle towers 0-3: a base that never moves plus parts that take damage, see CastleLayout
inline constexpr int kCastleCount = 4;

// Textures
inline constexpr std::string_view kTexRoad = "tex_road";              // asphalt with edge lines and dashed lanes (u across)
inline constexpr std::string_view kTexSlopeArrows = "tex_slope_arrows"; // white chevrons on orange, pointing to v = 1
inline constexpr std::string_view kTexWater = "tex_water";
inline constexpr std::string_view kTexLockedGun = "tex_locked_gun";   // grey hatch a locked gun is drawn with
inline constexpr std::string_view kTexChecker = "tex_checker";        // black and white chequer

// Bullets, one look per skin 0-5 (power picks the skin): brass, copper, silver, gold, blue
// plasma, red fire. Out-of-range skins are clamped.
enum class BulletUse { Chain, Pickup, Shot };
inline constexpr int kBulletSkinCount = 6;
// Chain: lying along +z, 0.5 long, centred. Pickup: standing on y = 0, 0.75 tall. Shot: a slug
// with a trail, flying along +z, centred.
std::string_view BulletSkinMesh(int skin, BulletUse use = BulletUse::Chain);
// How strongly a skin glows (material emissive): the plasma and fire skins light themselves.
float BulletSkinEmissive(int skin);

// One damageable part of a castle: its mesh is modelled around its own origin, placed at
// `position` in the castle's frame (its gates on the +z side).
struct CastlePart {
    std::string_view mesh;
    glm::vec3 position;
    bool hasGuard;          // a guard stands on top of it
    glm::vec3 guardOffset;  // where, from `position`
};
struct CastleModel {
    std::string_view base;  // the mesh of the parts that never move (ground, keep floor)
    std::span<const CastlePart> parts;
    float height;  // top of the tallest roof
};
CastleModel CastleLayout(int model);  // model clamped to 0..3

// Registers every mesh and texture above. Calling it again replaces them (ids stay).
void RegisterModels(engine::MeshLibrary& library);

}  // namespace trailshot::models
