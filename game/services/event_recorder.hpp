#pragma once
// The local stand-in of one reporting service (analytics, attribution, ad-event analytics):
// every call is kept in memory (the most recent ones) and appended as one JSON line to the
// service's file in the data folder, {"time":..., "event":..., "params":{...}}.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace trailshot {

struct RecordedEvent {
    double time = 0;  // real seconds since start-up
    std::string name;
    nlohmann::ordered_json params;
};

class EventRecorder {
public:
    // The tail kept in memory for the sim report (the file, when there is one, has them all):
    // enough for a few dozen levels, small enough that a long session's memory stays flat.
    static constexpr std::size_t kKept = 256;

    // An empty file keeps the events in memory only.
    explicit EventRecorder(std::filesystem::path file = {}) : file_(std::move(file)) {}

    void Record(double time, std::string_view name, nlohmann::ordered_json params = nlohmann::ordered_json::object());

    const std::deque<RecordedEvent>& Recent() const { return recent_; }
    std::int64_t Count() const { return count_; }
    std::vector<std::string> Names() const;
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    std::deque<RecordedEvent> recent_;
    std::int64_t count_ = 0;
    bool failed_ = false;  // one message when the file cannot be written, not one per event
};

}  // namespace trailshot
