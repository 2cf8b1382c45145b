#pragma once
// The sound indices of MngSound::PlaySound, the one list of them: who plays which. An enum, so a
// sound is always named (a plain number does not convert to one); it still reads as its index.

namespace trailshot::sound {

enum Id : int {
    kButton = 0,         // any button of a screen is pressed
    kGunContact = 1,     // the runner reaches a pistol barrier or a magazine
    kBarrierHit = 2,     // the runner hits a barrier
    kGunShot = 3,        // a roadside gun fires one bullet
    kPickup = 4,         // a bullet picked up; a bullet moves into the finish gun
    kGateNegative = 5,   // a power gate of 0 or less
    kGatePositive = 6,   // a power gate with a positive value
    kJump = 7,           // the runner jumps off an orange slope
    kBalloonPop = 8,     // a balloon pops; a checkpoint marker plays
    kBossDeath = 9,      // a boss or a tower guard dies
    kGlassBreak = 10,    // a glass pane breaks
    kCrateBreak = 11,    // a crate or a target board breaks
    kWin = 12,           // the win screen opens
    kLose = 13,          // the lose screen opens
    kFinishShot = 14,    // a finish shot (most weapons)
    kFinishShot2 = 15,   // a finish shot (tap with weapon 0, volley with weapon 1)
    kCastleHit = 16,     // a part of the castle tower is hit
    kCount = 17,         // how many there are
};

}  // namespace trailshot::sound
