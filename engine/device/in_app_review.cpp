/*
 * Answers both review steps with an operation that is already done, and counts the calls.
 */
#include "engine/device/in_app_review.hpp"

namespace engine {

namespace {
constexpr int kNoStoreError = 1;
}

std::shared_ptr<ReviewOperation> InAppReview::RequestReviewFlow() {
    ++requests_;
    auto op = std::make_shared<ReviewOperation>();
    op->done = true;
    if (failRequests_) {
        op->error = kNoStoreError;
    } else {
        // The counter has already gone up, and failed requests count too: after one failure, the
        // next success carries "desktop-review-2".
        op->info = "desktop-review-" + std::to_string(requests_);
    }
    return op;
}

std::shared_ptr<ReviewOperation> InAppReview::LaunchReviewFlow(const std::string&) {
    ++launches_;
    auto op = std::make_shared<ReviewOperation>();
    op->done = true;
    return op;
}

}  // namespace engine
