#include "engine/device/controller_rumble.hpp"

#include <SDL.h>

namespace engine {

ControllerRumble::~ControllerRumble() {
    if (controller_ && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerClose(controller_);
}

bool ControllerRumble::FindController() {
    if (controller_ && SDL_GameControllerGetAttached(controller_)) return true;
    if (controller_) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        controller_ = SDL_GameControllerOpen(i);
        if (controller_) return true;
    }
    return false;
}

bool ControllerRumble::Rumble(int milliseconds) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        controller_ = nullptr;  // SDL was shut down (or never started): the old handle is gone
        return false;
    }
    if (milliseconds <= 0 || !FindController()) return false;
    // Both motors at about three quarters: a short, firm tap like a phone's hit feedback.
    return SDL_GameControllerRumble(controller_, 0xC000, 0xC000, static_cast<Uint32>(milliseconds)) == 0;
}

}  // namespace engine
