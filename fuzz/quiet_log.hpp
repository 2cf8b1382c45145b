#pragma once
// The game reports bad input through its log; a fuzzer feeds it bad input millions of times, so
// the harnesses drop those lines instead of flooding the terminal.

#include "engine/util/log.hpp"

namespace trailshot::fuzz {

inline void SilenceLog() {
    static const bool silenced = [] {
        engine::Log::SetQuiet(true);
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)silenced;
}

}  // namespace trailshot::fuzz
