#pragma once
// The screens of the persistent services, built by code: the house-ad card and the banner strip
// of the local ad provider with the ad controller, the countdown banner before a forced
// interstitial, the no-connection overlay, the notification scheduler with its table, the desktop
// plug-ins, and the rating prompt inside the gameplay scene's "RateController" screen.

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

namespace trailshot {
struct ServicesSetup;
}

namespace trailshot::content {

// Draw order of the services' canvases: above every gameplay screen.
inline constexpr int kBannerSortOrder = 50;
inline constexpr int kCountdownSortOrder = 90;
inline constexpr int kAdCardSortOrder = 100;
inline constexpr int kLostConnectSortOrder = 110;

// Templates of the persistent service objects, in the order they are copied into a scene.
engine::Object* BuildDesktopPluginsTemplate(engine::World& world);
engine::Object* BuildAdsTemplate(engine::World& world, const ServicesSetup& setup);
engine::Object* BuildLostConnectTemplate(engine::World& world);
engine::Object* BuildNotificationsTemplate(engine::World& world);

// Fills the gameplay scene's rating screen: five stars, submit and exit.
void BuildRatePrompt(engine::World& world, engine::Object* screen);

}  // namespace trailshot::content
