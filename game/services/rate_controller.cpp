#include "game/services/rate_controller.hpp"

#include "engine/core/world.hpp"
#include "engine/device/device_services.hpp"
#include "engine/util/log.hpp"
#include "game/base/mng_sound.hpp"
#include "game/base/sound_index.hpp"

namespace trailshot {

engine::InAppReview* RateController::Store() const {
    auto* device = GetWorld().GetService<engine::DeviceServices>();
    return device ? &device->review : nullptr;
}

void RateController::Click() {
    if (MngSound::ins) MngSound::ins->PlaySound(sound::kButton);
}

bool RateController::IsOpen() const {
    const engine::Object* o = prompt ? prompt.Get() : &GetObject();
    return o->ActiveSelf();
}

void RateController::Close() {
    engine::Object* o = prompt ? prompt.Get() : &GetObject();
    o->SetActive(false);
}

void RateController::OpenRate(int lv) {
    if (!rating_popup || lv != rating_location) return;
    ++opened;
    engine::Object* o = prompt ? prompt.Get() : &GetObject();
    o->SetActive(true);
}

void RateController::SelectStar(int count) {
    Click();
    for (int i = 0; i < static_cast<int>(star.size()); ++i)
        if (star[i]) star[i]->SetActive(i < count);
    countStar = count;
}

void RateController::Submit() {
    Click();
    if (countStar == 5) {
        StartRoutine(Review());
    } else {
        Close();
    }
}

void RateController::Exit() {
    Click();
    Close();
}

engine::Routine RateController::Review() {
    engine::InAppReview* store = Store();
    if (!store) co_return;
    ++reviewsStarted;
    auto request = store->RequestReviewFlow();
    co_await engine::WaitUntil([request] { return request->done; });
    if (request->error != 0) {
        // The prompt stays; the player leaves it with the exit button.
        engine::Log::Debug("rating: the review request failed with error {}", request->error);
        co_return;
    }
    *reviewInfo = request->info;
    auto launch = store->LaunchReviewFlow(*reviewInfo);
    co_await engine::WaitUntil([launch] { return launch->done; });
    reviewInfo->clear();
    Close();
}

}  // namespace trailshot
