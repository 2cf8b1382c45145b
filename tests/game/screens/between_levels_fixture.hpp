#pragma once
// The screens between levels on the real gameplay scene with the real services: a launch with
// progress already saved, the screen hub, and sitting through the rewarded ads a player watches.

#include "engine/core/object.hpp"
#include "engine/settings/settings_store.hpp"
#include "game/base/saved_progress.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_ui.hpp"
#include "tests/game/services/services_fixture.hpp"

#include <initializer_list>
#include <type_traits>
#include <utility>

namespace trailshot::testing {

class BetweenLevels : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        setup.ads.choice = AdChoice::Watch;
    }
    // A launch with this progress already saved.
    void LaunchWith(std::initializer_list<std::pair<const char*, int>> keys) {
        {
            auto saved = engine::SettingsStore::Open(setup.dataDir);
            for (const auto& [key, value] : keys) saved->SetInt(key, value);
        }
        Launch();
        Step();
    }
    MngUI& Ui() { return *Mng::ins->ui; }
    SavedProgress Progress() { return SavedProgress(*store); }
    // Shown on screen: active itself and under active parents.
    static bool Shown(const engine::Object* o) { return o && o->ActiveInHierarchy(); }
    template <class T>
    static bool Shown(const engine::Ref<T>& c) {
        if constexpr (std::is_same_v<T, engine::Object>) {
            return Shown(c.Get());
        } else {
            return c && c->GetObject().ActiveInHierarchy();
        }
    }
    void WaitForRewardedAd() {
        ASSERT_TRUE(StepUntil([&] { return Ads().IsRewardedAdLoaded(); }, 10));
    }
    // Waits for an ad card to open and close again (the choice watches it to the end).
    void SitThroughAd() {
        StepUntil([&] { return CardOpen(); }, 5);
        ASSERT_TRUE(StepUntil([&] { return !CardOpen(); }, 120));
        Step(2);
    }
};

}  // namespace trailshot::testing
