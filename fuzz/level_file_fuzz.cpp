// Arbitrary bytes as a level file: the reader, the builder's checks, the linter's shape checks and
// the writer must never crash, hang or leak, whatever the file holds.

#include "fuzz/quiet_log.hpp"
#include "game/level/level_check.hpp"
#include "game/level/level_reader.hpp"
#include "game/level/level_shape_check.hpp"
#include "game/level/level_writer.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace trailshot;
    fuzz::SilenceLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (std::optional<LevelData> level = ParseLevel(text, "fuzz", &error)) {
        (void)CheckLevel(*level, ShippedTemplateCounts(), CheckScope::WholeFile);
        (void)WriteLevel(*level);
    }
    if (std::optional<engine::Json> json = engine::ParseJson(text, &error, "fuzz"); json && json->is_object()) {
        (void)CheckValueTypes(*json);
        (void)CheckUnknownKeys(*json);
        (void)CheckMapIndicesAboveFinish(*json);
        (void)CheckExplicitNoCouple(*json);
    }
    return 0;
}
