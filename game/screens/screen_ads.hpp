#pragma once
// The ad controller as the between-level screens call it: with no controller in the world (tool
// worlds) a rewarded ad's reward is granted at once, as an ad-free build does.

#include "engine/core/action.hpp"

namespace trailshot {

// Runs `reward` only after a granted reward; nothing when no ad is ready.
void ShowRewardedAdOrGrant(engine::Action reward);
// Starts the interstitial timer (forced mode, once per launch).
void StartAdCount();

}  // namespace trailshot
