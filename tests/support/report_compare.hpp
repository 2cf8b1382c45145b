#pragma once
// Comparing two sim reports of the same run: the fields that read the wall clock differ run to
// run and are left out.

#include <nlohmann/json.hpp>

namespace testsupport {

// Drops the run's wall seconds and the dates notifications fall due on (scheduled from the
// device's local date and time), at any depth.
inline void DropWallClock(nlohmann::json& j) {
    if (j.is_object()) {
        j.erase("wall_seconds");
        j.erase("due");
    }
    if (j.is_structured())
        for (auto& child : j) DropWallClock(child);
}

}  // namespace testsupport
