#pragma once
// The rating prompt over the win screen: it opens at one configured level, collects a star
// rating, and hands five-star raters to the store's in-app review flow. The prompt's screen is
// the object this component sits on; the win screen calls OpenRate with "LvCurrent" before the
// level advance (reach it through MngUI::rateController).

#include "engine/core/class_wide.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/device/in_app_review.hpp"

#include <array>
#include <memory>
#include <string>

namespace trailshot {

class RateController : public engine::ComponentOf<RateController> {
public:
    // Replaced by the remote configuration.
    static inline engine::WorldValue<bool> rating_popup{true};
    static inline engine::WorldValue<int> rating_location{2};

    std::array<engine::Ref<engine::Object>, 5> star;  // the filled star marks
    engine::Ref<engine::Object> prompt;               // what opens and closes (this object by default)

    // Opens the prompt when rating_popup is on and lv is rating_location.
    void OpenRate(int lv);
    // Star buttons 1 to 5.
    void SelectStar(int count);
    void Submit();
    void Exit();

    bool IsOpen() const;
    int CountStar() const { return countStar; }
    // How often this launch opened the prompt and started the review flow.
    static inline engine::WorldValue<int> opened{0};
    static inline engine::WorldValue<int> reviewsStarted{0};

private:
    engine::Routine Review();
    void Close();
    void Click();
    engine::InAppReview* Store() const;

    int countStar = 5;
    engine::Transient<std::string> reviewInfo;
};

// One star button of the prompt: selects its own count.
class RateStar : public engine::ComponentOf<RateStar> {
public:
    int count = 5;
    engine::Ref<RateController> rate;
    void Select() {
        if (rate) rate->SelectStar(count);
    }
};

}  // namespace trailshot
