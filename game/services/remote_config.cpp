/*
 * Turns a JSON file into a RemoteFetch and reads single values out of the result. ReadRemoteConfig
 * runs a chain of checks, and the async form runs the same chain on a worker thread. The readers
 * look a key up through Find, convert the JSON type they meet, and fall back to 0 or false when no
 * conversion fits.
 */
#include "game/services/remote_config.hpp"

#include "engine/util/text_file.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace trailshot {

RemoteFetch ReadRemoteConfig(const std::filesystem::path& path, std::int64_t now) {
    // A fresh RemoteFetch already says Failure and Error and holds an empty object, so the early
    // returns below only fill in what went wrong.
    RemoteFetch fetch;
    fetch.fetchTime = now;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        fetch.fileMissing = true;
        fetch.problem = fmt::format("{}: no such file", path.string());
        return fetch;
    }
    // The size is checked before the read, so an oversized file is never loaded into memory.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxRemoteConfigBytes) {
        fetch.problem = fmt::format("{}: larger than {} bytes", path.string(), kMaxRemoteConfigBytes);
        return fetch;
    }
    std::string error;
    const auto text = engine::ReadTextFile(path, &error);
    if (!text) {
        fetch.problem = error;
        return fetch;
    }
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    // With exceptions off, a parse error comes back as a discarded value, which has to be caught
    // before the document is used.
    if (doc.is_discarded()) {
        fetch.problem = fmt::format("{}: not valid JSON", path.string());
        return fetch;
    }
    // Valid JSON such as [1, 2] is still refused, because the readers look values up by key.
    if (!doc.is_object()) {
        fetch.problem = fmt::format("{}: not a JSON object of keys and values", path.string());
        return fetch;
    }
    fetch.status = FetchStatus::Success;
    fetch.failure = FetchFailure::None;
    fetch.values = std::move(doc);
    return fetch;
}

std::future<RemoteFetch> FetchRemoteConfigAsync(std::filesystem::path path, std::int64_t now) {
    // The worker owns its copy of the path. A future from std::async waits in its destructor, so
    // dropping it early blocks until the read ends.
    return std::async(std::launch::async, [path = std::move(path), now] { return ReadRemoteConfig(path, now); });
}

namespace {

const nlohmann::json* Find(const nlohmann::json& values, std::string_view key) {
    if (!values.is_object()) return nullptr;
    auto it = values.find(key);
    return it == values.end() ? nullptr : &*it;
}

}  // namespace

std::int64_t RemoteLong(const nlohmann::json& values, std::string_view key) {
    const nlohmann::json* v = Find(values, key);
    if (!v) return 0;
    if (v->is_number_integer()) return v->get<std::int64_t>();
    if (v->is_number_float()) {
        const double d = v->get<double>();
        if (!std::isfinite(d)) return 0;
        // Just under 2^63 (about 9.223e18), which keeps the cast in range: 1e19 becomes
        // 9200000000000000000, and 2.9 is cut to 2.
        constexpr double kMax = 9.2e18;
        return static_cast<std::int64_t>(std::clamp(d, -kMax, kMax));
    }
    if (v->is_string()) {
        const std::string& s = v->get_ref<const std::string&>();
        std::int64_t out = 0;
        const auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), out);
        // The whole text must be one integer that fits: "30" gives 30, while "30s" and "2.5" give
        // 0.
        return err == std::errc() && end == s.data() + s.size() ? out : 0;
    }
    return 0;
}

bool RemoteBool(const nlohmann::json& values, std::string_view key) {
    const nlohmann::json* v = Find(values, key);
    if (!v) return false;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) return v->get<double>() == 1;
    if (v->is_string()) {
        std::string s = v->get<std::string>();
        // Taking unsigned char matters: std::tolower is undefined for negative values other than
        // EOF, which a plain char can hold.
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s == "1" || s == "true" || s == "t" || s == "yes" || s == "y" || s == "on";
    }
    return false;
}

int NarrowToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace trailshot
