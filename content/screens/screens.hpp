#pragma once
// The authored screens and the persistent services of the game, built by code:
//   - the gameplay scene's canvas (720 x 1280 reference pixels) with every screen the screen hub
//     shows and hides, the run HUD and the touch area that drives it;
//   - the loading scene "Loading";
//   - the persistent objects every gameplay scene brings (the sound player with the game's
//     synthesized sounds, the frame pacer, the analytics logger); later copies destroy themselves.

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

namespace trailshot {
class MngUI;
}

namespace trailshot::content {

// Name of the finish screen's gold readout under the finish screen.
inline constexpr const char* kFinishGoldTextPath = "GoldText";

// The canvas with every screen at the scene root and the screen hub under `hub`.
MngUI* BuildScreens(engine::World& world, engine::Object* hub);

// The fill of the HUD's progress bar (0 when there is none).
float ProgressFill(const MngUI& ui);

// Synthesizes the sounds into the world's Audio service (when there is one), makes the templates
// of the persistent services and registers the loading scene. Call once, before any scene loads.
void InstallRunServices(engine::World& world);
// Copies the persistent services into the running scene (in every gameplay scene build).
void AddPersistentServices(engine::World& world);

}  // namespace trailshot::content
