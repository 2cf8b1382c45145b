#pragma once
// The sound indices of MngSound::PlaySound: who plays which.

namespace trailshot::sound {

inline constexpr int kButton = 0;         // any button of a screen is pressed
inline constexpr int kGunContact = 1;     // the runner reaches a pistol barrier or a magazine
inline constexpr int kBarrierHit = 2;     // the runner hits a barrier
inline constexpr int kGunShot = 3;        // a roadside gun fires one bullet
inline constexpr int kPickup = 4;         // a bullet picked up; a bullet moves into the finish gun
inline constexpr int kGateNegative = 5;   // a power gate of 0 or less
inline constexpr int kGatePositive = 6;   // a power gate with a positive value
inline constexpr int kJump = 7;           // the runner jumps off an orange slope
inline constexpr int kBalloonPop = 8;     // a balloon pops; a checkpoint marker plays
inline constexpr int kBossDeath = 9;      // a boss or a tower guard dies
inline constexpr int kGlassBreak = 10;    // a glass pane breaks
inline constexpr int kCrateBreak = 11;    // a crate or a target board breaks
inline constexpr int kWin = 12;           // the win screen opens
inline constexpr int kLose = 13;          // the lose screen opens
inline constexpr int kFinishShot = 14;    // a finish shot (most weapons)
inline constexpr int kFinishShot2 = 15;   // a finish shot (tap with weapon 0, volley with weapon 1)
inline constexpr int kCastleHit = 16;     // a part of the castle tower is hit
inline constexpr int kCount = 17;

}  // namespace trailshot::sound
