#pragma once
// The services' setup for one run, from three places in order: the shipped configuration
// ("services.json" among the assets: the ad policy's authored values and the ad SDK's key), the
// ad settings file (--ad-settings) and the command line (--ads, --ad-fill, --ad-choice,
// --ad-load-failures, --remote-config).

#include "app/options.hpp"
#include "engine/util/resources.hpp"
#include "game/services/services_setup.hpp"

#include <string>

namespace trailshot {

// False with a message naming the file and the key when a setting is wrong.
bool MakeServicesSetup(const RunOptions& options, const engine::Resources& resources, bool headless,
                       ServicesSetup& setup, std::string& error);

// Applies one ad settings document (the --ad-settings file's shape) to `setup`.
bool ApplyAdSettings(const nlohmann::json& doc, const std::string& where, ServicesSetup& setup, std::string& error);

}  // namespace trailshot
