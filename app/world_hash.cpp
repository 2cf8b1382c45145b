#include "app/world_hash.hpp"

#include "app/world_dump.hpp"
#include "engine/util/json_writer.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <string_view>

namespace trailshot {

namespace {

// FNV-1a, 64 bits: enough to tell two ends of a run apart, and the same on every machine.
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash = 14695981039346656037ull) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

std::string WorldHash(const engine::World& world, const nlohmann::json& runState) {
    // The dump's text writes every float in its shortest exact form, so equal worlds give equal
    // text and any changed bit of a placement changes it.
    std::uint64_t hash = Fnv1a(engine::DumpJson(DumpWorld(world), -1));
    hash = Fnv1a(engine::DumpJson(runState, -1), hash);
    return fmt::format("{:016x}", hash);
}

}  // namespace trailshot
