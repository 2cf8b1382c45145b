/*
 * Takes the rating prompt from opening to closing. SelectStar stores the count that Submit reads:
 * five stars start the Review routine, fewer close the prompt at once. Review waits first for the
 * request and then for the launch, and the prompt stays open until the launch is done. Opening,
 * closing and the open test act on prompt, or on this component's own object when none is set.
 */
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
    // The level must match exactly: with a location of 2, level 3 does not open the prompt. A
    // refused call is not counted in opened.
    if (!rating_popup || lv != rating_location) return;
    ++opened;
    engine::Object* o = prompt ? prompt.Get() : &GetObject();
    o->SetActive(true);
}

void RateController::SelectStar(int count) {
    Click();
    // A count of 3 lights indexes 0 to 2 and turns off 3 and 4, so choosing a lower rating also
    // clears the higher marks.
    for (int i = 0; i < static_cast<int>(star.size()); ++i)
        if (star[i]) star[i]->SetActive(i < count);
    countStar = count;
}

void RateController::Submit() {
    Click();
    // countStar starts at 5 and opening the prompt does not reset it, so submitting without
    // touching a star uses 5 or the last choice.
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
    const std::shared_ptr<engine::ReviewOperation> request = store->RequestReviewFlow();
    // The waits hold plain pointers: the operations live in this routine's frame.
    const engine::ReviewOperation* asked = request.get();
    co_await engine::WaitUntil([asked] { return asked->done; });
    if (request->error != 0) {
        // The prompt stays; the player leaves it with the exit button.
        engine::Log::Debug("rating: the review request failed with error {}", request->error);
        co_return;
    }
    *reviewInfo = request->info;
    // Launching needs the info from the finished request, so the two steps cannot overlap. The
    // launch's own error is not read: the prompt closes once the operation is done.
    const std::shared_ptr<engine::ReviewOperation> launch = store->LaunchReviewFlow(*reviewInfo);
    const engine::ReviewOperation* launched = launch.get();
    co_await engine::WaitUntil([launched] { return launched->done; });
    reviewInfo->clear();
    Close();
}

}  // namespace trailshot
