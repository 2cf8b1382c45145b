/*
 * Starts SDL's game-controller subsystem and passes on SDL's error text on failure.
 */
#include "engine/platform/vibration_devices.hpp"

#include <SDL.h>

namespace engine {

bool StartVibrationDevices(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) return true;
    error = SDL_GetError();
    return false;
}

}  // namespace engine
