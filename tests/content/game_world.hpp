#pragma once
// A headless game: a world on a virtual clock, a real settings store and level files in a
// temporary folder, and the game's scenes registered.

#include "content/gameplay_scene.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/core/world.hpp"
#include "engine/particles/particle_simulation.hpp"
#include "engine/settings/settings_store.hpp"
#include "engine/util/resources.hpp"
#include "game/base/saved_progress.hpp"
#include "game/finish/finish_pool.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_pool.hpp"
#include "game/run/ui_play.hpp"
#include "tests/support/temp_dir.hpp"

#include <fstream>
#include <string>

namespace trailshot::testing {

class GameWorld {
public:
    GameWorld() {
        std::filesystem::create_directories(dir.Path() / "assets" / "Map");
        store = engine::SettingsStore::Open(dir.Path() / "data");
        resources.SetRoots({dir.Path() / "assets"});
        world.SetService(store.get());
        world.SetService(&resources);
        // As the host has them: the element templates animate and burst.
        world.AddSystem<engine::AnimationSystem>();
        world.AddSystem<engine::ParticleSimulation>();
        RegisterGameScenes(world);
    }

    void WriteLevel(int n, const std::string& text) {
        std::ofstream(dir.Path() / "assets" / "Map" / ("Lv" + std::to_string(n) + ".json")) << text;
    }
    // Loads the gameplay scene and runs its first frame, in which the level is built.
    void Load() {
        world.LoadSceneNow(std::string(kGameplayScene));
        Step();
    }
    // As Load, changing the builder's authored fields before it runs.
    template <class Author>
    void LoadAuthored(Author author) {
        world.LoadSceneNow(std::string(kGameplayScene));
        author(Logic());
        Step();
    }
    void Step() {
        clock.Advance(1.0 / 60);
        world.Frame();
    }
    // Writes `text` as level 1 and builds it.
    void Build(const std::string& text) {
        WriteLevel(1, text);
        Load();
    }

    // This game's hub, even with another game's world beside it.
    Mng& Hub() { return *Mng::ins.Of(world); }
    MngLogic& Logic() { return *Hub().logic; }
    MngPool& Pool() { return *Hub().pool; }
    FinishPool& Finish() { return *Hub().finishPool; }
    SavedProgress Progress() { return SavedProgress(*store); }

    // Every live component of type T under a parent, in creation order.
    template <class T>
    std::vector<T*> Under(engine::Object* parent) {
        std::vector<T*> out;
        for (std::size_t i = 0; i < parent->ChildCount(); ++i)
            if (T* t = parent->Child(i)->GetComponent<T>()) out.push_back(t);
        return out;
    }

    testsupport::TempDir dir;
    engine::VirtualClock clock;
    engine::World world{&clock};
    std::unique_ptr<engine::SettingsStore> store;
    engine::Resources resources;
};

}  // namespace trailshot::testing
