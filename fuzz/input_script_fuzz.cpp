// Arbitrary bytes as an input script, in both forms (finger events only, and whole-game scripts
// with button presses and screen waits): parsed or refused with a message, never a crash.

#include "engine/input/input_script.hpp"
#include "fuzz/quiet_log.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    trailshot::fuzz::SilenceLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    (void)engine::ParseInputScript(text, 720, 1280, &error);
    (void)engine::ParseScriptEntries(text, 720, 1280, &error);
    return 0;
}
