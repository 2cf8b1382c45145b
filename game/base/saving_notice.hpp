#pragma once
// Tells the player, once per session, that progress is not being saved (the settings store fell
// back to memory, or the disk refused a write), and keeps offering the refused writes to the disk
// so they land as soon as it takes them again.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"

namespace trailshot {

class SavingNotice : public engine::ComponentOf<SavingNotice> {
public:
    static constexpr float kShowSeconds = 4;   // real seconds the notice stays up
    static constexpr float kRetrySeconds = 5;  // real seconds between offers of refused writes

    engine::Ref<engine::Object> panel;  // shown with the notice, hidden otherwise

    void Start() override;
    void Update() override;

private:
    double hideAt_ = -1;
    double retryAt_ = 0;
};

}  // namespace trailshot
