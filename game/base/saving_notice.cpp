/*
 * Each frame, Update offers unsaved writes back to the settings store, then shows or hides the
 * panel by deadlines kept in real seconds.
 */
#include "game/base/saving_notice.hpp"

#include "engine/core/world.hpp"
#include "engine/settings/settings_store.hpp"

namespace trailshot {

void SavingNotice::Start() {
    if (panel) panel->SetActive(false);
}

void SavingNotice::Update() {
    engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>();
    if (!store) return;
    const double now = GetWorld().GetTime().RealtimeSinceStartup();
    // retryAt_ starts at 0, so the first offer goes out at once; after one at 12 s the next waits
    // until 17 s.
    if (store->UnsavedCount() > 0 && now >= retryAt_) {
        store->RetryUnsaved();
        retryAt_ = now + kRetrySeconds;
    }
    if (store->TakeSavingProblem() && panel) {
        panel->SetActive(true);
        hideAt_ = now + kShowSeconds;
    }
    // A negative hideAt_ means no hiding is due.
    if (hideAt_ >= 0 && now >= hideAt_) {
        if (panel) panel->SetActive(false);
        hideAt_ = -1;
    }
}

}  // namespace trailshot
