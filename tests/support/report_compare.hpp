#pragma once
// Comparing two sim reports of the same run: the field that reads the wall clock differs run to
// run and is left out.

#include <nlohmann/json.hpp>

namespace testsupport {

// Drops the run's wall seconds, at any depth. Dates (the ones notifications fall due on) come
// from the run's own clock in headless runs and must repeat.
inline void DropWallClock(nlohmann::json& j) {
    if (j.is_object()) j.erase("wall_seconds");
    if (j.is_structured())
        for (auto& child : j) DropWallClock(child);
}

}  // namespace testsupport
