#include "app/game_host.hpp"

#include "app/services_config.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/audio/audio_backend.hpp"
#include "engine/particles/particle_simulation.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/ui/ui_draw_list.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/world_label.hpp"
#include "engine/util/log.hpp"
#include "engine/view/view_system.hpp"
#include "game/base/loading.hpp"
#include "game/base/saved_progress.hpp"

#include <fmt/format.h>

namespace trailshot {

engine::LocalClockOverride HeadlessLocalTime() { return engine::LocalClockOverride::At(2026, 6, 1, 10, 0, 0); }

GameHost::GameHost(const RunOptions& options, bool headless, bool realFonts)
    : options_(options), headless_(headless), realFonts_(realFonts) {
    if (headless) {
        auto clock = std::make_unique<engine::VirtualClock>();
        virtual_ = clock.get();
        clock_ = std::move(clock);
    } else {
        auto clock = std::make_unique<engine::PausableClock>();
        pausable_ = clock.get();
        clock_ = std::move(clock);
    }
    world_ = std::make_unique<engine::World>(clock_.get());
    world_->GetInput().SetScreenSize(options.screenWidth, options.screenHeight);
}

GameHost::~GameHost() {
    world_.reset();  // the game's objects go before the services they use
    audio_.reset();
    measurer_.reset();
}

bool GameHost::Start(std::string& error) {
    resources_ = engine::Resources::WithDefaultRoots(options_.assetsDir.value_or(std::filesystem::path{}));

    std::string message;
    if (options_.dataDir) {
        settings_ = engine::SettingsStore::Open(*options_.dataDir, &message);
        if (!message.empty()) engine::Log::Debug("settings: {}", message);
        dataFolder_.path = *options_.dataDir;
        world_->SetService<const DataFolder>(&dataFolder_);
    } else {
        settings_ = engine::SettingsStore::OpenInMemory();  // a tool run leaves the player's store alone
    }
    {
        SavedProgress progress(*settings_);
        for (const auto& [key, value] : options_.seeds) {
            std::string seedError;
            if (!SeedSavedKey(progress, key, value, &seedError)) {
                error = fmt::format("--set {}={}: {}", key, value, seedError);
                return false;
            }
        }
    }
    world_->SetService<engine::SettingsStore>(settings_.get());
    world_->SetService<engine::Resources>(&resources_);
    world_->SetService<const RunOptions>(&options_);
    world_->SetService<engine::MeshLibrary>(&meshes_);
    world_->AddSystem<engine::PhysicsSystem>(*world_);
    world_->AddSystem<engine::AnimationSystem>();
    world_->AddSystem<engine::ParticleSimulation>();
    world_->AddSystem<engine::UISystem>();
    auto& view = world_->AddSystem<engine::ViewSystem>();
    view.AddProducer([](engine::World& w, engine::FrameDesc& frame) {
        engine::CollectWorldTexts(w, frame.worldTexts);
        engine::CollectUiDrawList(w, frame.ui);
    });
    if (realFonts_) {
        std::string fontError;
        fonts_ = engine::FontLibrary::Create(fontError);
        if (!fonts_) engine::Log::Error("fonts: {}", fontError);
    }
    if (fonts_) {
        measurer_ = std::make_unique<engine::FontMeasurer>(*fonts_);
    } else {
        measurer_ = std::make_unique<engine::FixedAdvanceMeasurer>();
    }
    world_->SetService<engine::TextMeasurer>(measurer_.get());

    // Headless runs never open a sound device; their plays are still recorded for the report.
    std::string audioMessage;
    audio_ = std::make_unique<engine::Audio>(headless_ ? std::make_unique<engine::NullAudioBackend>()
                                                       : engine::OpenBestAudioBackend(&audioMessage));
    if (!audioMessage.empty()) engine::Log::Debug("audio: {}", audioMessage);
    engine::World* world = world_.get();
    audio_->SetTimeSource([world] { return world->GetTime().RealtimeSinceStartup(); });
    world_->SetService<engine::Audio>(audio_.get());
    device_ = std::make_unique<engine::DeviceServices>();
    if (headless_) {
        // Dates (notifications falling due, the remote values' fetch time) come from the run's own
        // clock, so a headless run repeats exactly whenever it is run.
        const engine::VirtualClock* virtualClock = virtual_;
        device_->clock.SetOverride(HeadlessLocalTime(), [virtualClock] { return virtualClock->Now(); });
    }
    world_->SetService<engine::DeviceServices>(device_.get());
    if (!MakeServicesSetup(options_, resources_, headless_, services_, error)) return false;
    world_->SetService<const ServicesSetup>(&services_);

    if (options_.inputScript) {
        // The window plays scripts made for the headless screen (as --record writes them), scaled to its size.
        const int fromWidth = headless_ ? options_.screenWidth : kScriptScreenWidth;
        const int fromHeight = headless_ ? options_.screenHeight : kScriptScreenHeight;
        std::string scriptError;
        scriptEntries_ = engine::LoadScriptEntries(*options_.inputScript, fromWidth, fromHeight, &scriptError);
        if (!scriptEntries_) {
            error = fmt::format("--input {}: {}", options_.inputScript->string(), scriptError);
            return false;
        }
        const engine::Vec2 scale(static_cast<float>(options_.screenWidth) / static_cast<float>(fromWidth),
                                 static_cast<float>(options_.screenHeight) / static_cast<float>(fromHeight));
        for (engine::ScriptEntry& entry : *scriptEntries_) entry.event.position *= scale;
    }
    if (!InstallGame(*this, error)) return false;
    if (scriptEntries_) {
        for (const engine::ScriptEntry& entry : *scriptEntries_)
            if (entry.IsPress()) uncheckedPresses_.emplace_back(entry.index, entry.button);
        script_.emplace(std::move(*scriptEntries_), options_.inputScript->string(), scriptHooks_);
        scriptEntries_.reset();
        // Headless runs open on the level's screens and check the script before running; the
        // window opens on the loading screen and checks once the level is up.
        if (headless_ && !CheckPresses(error)) return false;
    }
    return true;
}

// A press of a button the game does not have is a broken script: say so before it runs.
bool GameHost::CheckPresses(std::string& error) {
    for (const auto& [index, button] : uncheckedPresses_) {
        std::string why = "the game has no buttons";
        if (!scriptKnows_ || !scriptKnows_(button, why)) {
            error = fmt::format("--input {}: entry {}: no button \"{}\": {}", options_.inputScript->string(), index,
                                button, why);
            uncheckedPresses_.clear();
            return false;
        }
    }
    uncheckedPresses_.clear();
    return true;
}

bool GameHost::FeedInput() {
    for (auto& watcher : frameWatchers_) watcher(*world_);  // what the last frame changed
    if (!uncheckedPresses_.empty() && world_->ActiveSceneName() != kLoadingScene && !CheckPresses(scriptError_))
        return false;
    // After a failed entry the script stops; the game goes on with whatever else feeds it.
    if (script_ && scriptError_.empty() && !script_->Feed(world_->GetInput(), clock_->Now())) {
        scriptError_ = script_->Error();
        return false;
    }
    if (options_.firstTouch && !touched_) {
        // One press and release in the middle of the screen, as a player starting the level.
        touched_ = true;
        const engine::Vec2 centre(options_.screenWidth * 0.5f, options_.screenHeight * 0.5f);
        const double now = clock_->Now();
        world_->GetInput().Push({now, engine::InputEvent::Type::Down, centre, engine::Key::Space});
        world_->GetInput().Push({now + 0.05, engine::InputEvent::Type::Up, centre, engine::Key::Space});
    }
    return true;
}

void GameHost::FillReport(nlohmann::json& report) {
    for (auto& section : reportSections_) section(*world_, report);
}

std::optional<std::string> GameHost::Outcome() {
    for (auto& check : outcomeChecks_)
        if (auto outcome = check(*world_)) return outcome;
    return std::nullopt;
}

}  // namespace trailshot
