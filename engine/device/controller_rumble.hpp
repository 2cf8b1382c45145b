#pragma once
// Rumbles the first connected SDL game controller. It never starts SDL itself: until the
// platform layer has started SDL's game-controller subsystem (engine::StartVibrationDevices;
// headless runs never do), every call is a no-op.

struct _SDL_GameController;

namespace engine {

class ControllerRumble {
public:
    ControllerRumble() = default;
    ~ControllerRumble();
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    // True when a controller took the request.
    bool Rumble(int milliseconds);

private:
    bool FindController();

    _SDL_GameController* controller_ = nullptr;
};

}  // namespace engine
