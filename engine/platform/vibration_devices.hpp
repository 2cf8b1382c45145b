#pragma once
// What makes the device's vibration felt, started by a windowed run. On the desktop that is SDL's
// game-controller subsystem, so a connected pad rumbles (engine::ControllerRumble finds it); a
// phone port starts its vibrator service here. Headless runs never call it: their vibration is
// only recorded.

#include <string>

namespace engine {

// False, with the reason in `error`, when no such device support could be started; the game
// runs on without it.
bool StartVibrationDevices(std::string& error);

}  // namespace engine
