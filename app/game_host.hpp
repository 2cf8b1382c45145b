#pragma once
// Everything one run of the game needs, set up the same way for the window and for headless runs:
// the world and its clock, the settings store, resources, the engine systems and the game itself.

#include "app/options.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/world.hpp"
#include "engine/device/device_services.hpp"
#include "engine/render/font_library.hpp"
#include "engine/ui/text_measurer.hpp"
#include "engine/input/input_script.hpp"
#include "engine/settings/settings_store.hpp"
#include "engine/util/resources.hpp"
#include "engine/view/mesh_library.hpp"
#include "game/build/gen_data.hpp"
#include "game/services/services_setup.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace trailshot {

// The screen of a headless run unless told otherwise; the window scales scripts from it.
inline constexpr int kScriptScreenWidth = 720;
inline constexpr int kScriptScreenHeight = 1280;

// Adds fields to the sim report (runner, sounds, screens...). Keep field names stable.
using ReportSection = std::function<void(engine::World&, nlohmann::json&)>;
// Tells the sim that the run reached an outcome ("finish", "lose"); empty while it goes on.
using OutcomeCheck = std::function<std::optional<std::string>(engine::World&)>;

class GameHost {
public:
    // headless: virtual clock and no devices; otherwise the real (pausable) clock.
    // realFonts: measure texts with the game's fonts (drawn runs); otherwise with a fixed advance,
    // so headless reports repeat on any machine.
    GameHost(const RunOptions& options, bool headless, bool realFonts = false);
    ~GameHost();

    // Opens the settings store, installs systems and the game, loads the first scene.
    // False with a one-line message when the run cannot start (the message names the file).
    bool Start(std::string& error);

    engine::World& World() { return *world_; }
    engine::Clock& Clock() { return *clock_; }
    engine::PausableClock* RealClock() { return pausable_; }
    engine::VirtualClock* Virtual() { return virtual_; }
    engine::SettingsStore& Settings() { return *settings_; }
    const engine::Resources& Resources() const { return resources_; }
    const RunOptions& Options() const { return options_; }
    engine::Audio& Audio() { return *audio_; }
    engine::MeshLibrary& Meshes() { return meshes_; }
    engine::DeviceServices& Device() { return *device_; }
    const ServicesSetup& Services() const { return services_; }

    // Hands scripted input to the world for the coming frame (headless runs). False once the
    // script failed (a press that could not be made); ScriptError() says why.
    bool FeedInput();
    const std::string& ScriptError() const { return scriptError_; }
    // True when there is no input script or every entry of it has been handed over.
    bool ScriptDone() const { return !script_ || script_->Finished(); }
    // How scripts find the game's buttons and screens; `knows` checks a button path exists at all
    // (checked for every press when the game starts). Set by the game when it installs.
    void SetScriptHooks(engine::ScriptHooks hooks, std::function<bool(std::string_view, std::string&)> knows) {
        scriptHooks_ = std::move(hooks);
        scriptKnows_ = std::move(knows);
    }
    // Run before every frame's input is fed: watchers that note what the last frame changed.
    void AddFrameWatcher(std::function<void(engine::World&)> watcher) { frameWatchers_.push_back(std::move(watcher)); }

    void AddReportSection(ReportSection section) { reportSections_.push_back(std::move(section)); }
    void FillReport(nlohmann::json& report);
    void AddOutcomeCheck(OutcomeCheck check) { outcomeChecks_.push_back(std::move(check)); }
    std::optional<std::string> Outcome();

private:
    RunOptions options_;
    bool headless_;
    bool realFonts_;
    std::unique_ptr<engine::Clock> clock_;
    engine::PausableClock* pausable_ = nullptr;
    engine::VirtualClock* virtual_ = nullptr;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::SettingsStore> settings_;
    DataFolder dataFolder_;  // a service only when the run has a data folder
    engine::Resources resources_;
    engine::MeshLibrary meshes_;
    std::unique_ptr<engine::Audio> audio_;
    std::unique_ptr<engine::DeviceServices> device_;
    ServicesSetup services_;
    std::unique_ptr<engine::FontLibrary> fonts_;
    std::unique_ptr<engine::TextMeasurer> measurer_;
    bool CheckPresses(std::string& error);

    std::optional<engine::ScriptedInput> script_;
    std::vector<std::pair<std::size_t, std::string>> uncheckedPresses_;  // entry index, button path
    std::optional<std::vector<engine::ScriptEntry>> scriptEntries_;
    engine::ScriptHooks scriptHooks_;
    std::function<bool(std::string_view, std::string&)> scriptKnows_;
    std::string scriptError_;
    std::vector<std::function<void(engine::World&)>> frameWatchers_;
    bool touched_ = false;
    std::vector<ReportSection> reportSections_;
    std::vector<OutcomeCheck> outcomeChecks_;
};

// The local date and time a headless run starts at (its clock then runs on with the run's own).
engine::LocalClockOverride HeadlessLocalTime();

// Installs the game into a started host: its systems, scenes, report sections and outcome checks.
// Defined with the game's content; returns false with a message when the game cannot start.
bool InstallGame(GameHost& host, std::string& error);

}  // namespace trailshot
