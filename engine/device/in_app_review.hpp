#pragma once
// The store's in-app review flow: request a flow, then launch it; both answer later, with an
// error code. On the desktop there is no store: the stand-in records each call and succeeds (or
// fails every request when told to), answering at once so the caller sees the answer on its next
// check.

#include <memory>
#include <string>

namespace engine {

struct ReviewOperation {
    bool done = false;
    int error = 0;      // 0: no error
    std::string info;   // the review information a successful request returns
};

class InAppReview {
public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow();
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const std::string& info);

    void SetFailRequests(bool fail) { failRequests_ = fail; }
    bool FailRequests() const { return failRequests_; }
    int Requests() const { return requests_; }
    int Launches() const { return launches_; }

private:
    bool failRequests_ = false;
    int requests_ = 0;
    int launches_ = 0;
};

}  // namespace engine
