/*
 * Finds the run's setup and data folder through the world's services, with fallbacks when none is
 * registered.
 */
#include "game/services/services_setup.hpp"

#include "engine/settings/settings_store.hpp"

namespace trailshot {

const ServicesSetup& SetupOf(const engine::World& world) {
    // Static because a reference to it is returned and must outlive the call.
    static const ServicesSetup defaults;
    const ServicesSetup* setup = world.GetService<const ServicesSetup>();
    return setup ? *setup : defaults;
}

std::filesystem::path ServiceDataDir(const engine::World& world) {
    const ServicesSetup& setup = SetupOf(world);
    // An explicit folder wins over the settings store's.
    if (!setup.dataDir.empty()) return setup.dataDir;
    const engine::SettingsStore* store = world.GetService<engine::SettingsStore>();
    if (store && store->IsPersistent()) return store->FilePath().parent_path();
    return {};
}

}  // namespace trailshot
