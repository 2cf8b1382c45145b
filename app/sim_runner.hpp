#pragma once

#include "app/options.hpp"

#include <functional>
#include <string>

namespace trailshot {

class GameHost;

// Plays frames of a started headless host until `limitSeconds` of game time, `limitFrames`
// frames (-1: no limit) or an outcome; returns the outcome ("timeout" at a limit, "script_error"
// when the input script failed) and counts the frames. `afterFrame` runs after every frame.
std::string PlayFrames(GameHost& host, double limitSeconds, long long limitFrames, long long& frames,
                       const std::function<void()>& afterFrame = {});

// Runs the game headless on the virtual clock as fast as the machine allows; returns the exit code.
int RunSim(const RunOptions& options);

}  // namespace trailshot
