#pragma once
// The remote-configuration service's local stand-in: the configuration is a JSON object read
// from a file on a worker thread. A value reads by the service's rules: a key that is missing
// reads as the empty value (0, false); numbers may also be written as text ("30"), and a bool
// reads true for true, 1 or the texts "1", "true", "t", "yes", "y", "on" (any case).

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <future>
#include <string>
#include <string_view>

namespace trailshot {

enum class FetchStatus { Success, Failure, Pending };
enum class FetchFailure { None, Throttled, Error };

struct RemoteFetch {
    FetchStatus status = FetchStatus::Failure;
    FetchFailure failure = FetchFailure::Error;
    std::string problem;  // why it failed, naming the file
    bool fileMissing = false;
    nlohmann::json values = nlohmann::json::object();
    std::int64_t fetchTime = 0;  // seconds since the epoch when it was read
};

// Largest configuration file that is read at all.
inline constexpr std::size_t kMaxRemoteConfigBytes = 256 * 1024;

// Reads and parses the file (any thread).
RemoteFetch ReadRemoteConfig(const std::filesystem::path& path, std::int64_t now);
// The same on a worker thread.
std::future<RemoteFetch> FetchRemoteConfigAsync(std::filesystem::path path, std::int64_t now);

// Reads of activated values.
std::int64_t RemoteLong(const nlohmann::json& values, std::string_view key);
bool RemoteBool(const nlohmann::json& values, std::string_view key);
// A 64-bit value narrowed to int; out-of-range values are held at the ends of int's range.
int NarrowToInt(std::int64_t value);

}  // namespace trailshot
