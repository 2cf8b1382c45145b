#pragma once
// The local stand-in of one reporting service (analytics, attribution, ad-event analytics):
// every call is kept in memory (the most recent ones) and appended as one JSON line to the
// service's file in the data folder, {"time":..., "event":..., "params":{...}}.
//
// Events with a few short text parameters (the ad SDK's own events, which arrive during a run)
// are recorded without touching the heap: the line is written from a buffer kept for it, and the
// event waits in a fixed-size list until the recent events are next read.

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace trailshot {

struct RecordedEvent {
    double time = 0;  // real seconds since start-up
    std::string name;
    nlohmann::ordered_json params;
};

// One text parameter of an event: "ad_type": "banner".
struct EventField {
    std::string_view key;
    std::string_view value;
};

class EventRecorder {
public:
    // The tail kept in memory for the sim report (the file, when there is one, has them all):
    // enough for a few dozen levels, small enough that a long session's memory stays flat.
    static constexpr std::size_t kKept = 256;

    // An empty file keeps the events in memory only.
    explicit EventRecorder(std::filesystem::path file = {});
    ~EventRecorder();
    EventRecorder(const EventRecorder& other);
    EventRecorder& operator=(EventRecorder other);

    void Record(double time, std::string_view name, nlohmann::ordered_json params = nlohmann::ordered_json::object());
    // The same line and the same recent event as Record with a JSON object of these text values.
    void RecordText(double time, std::string_view name, std::initializer_list<EventField> fields = {});

    const std::deque<RecordedEvent>& Recent() const;
    std::int64_t Count() const { return count_; }
    std::vector<std::string> Names() const;
    const std::filesystem::path& File() const { return file_; }

private:
    static constexpr std::size_t kMaxFields = 4;
    static constexpr std::size_t kWaitingEvents = 64;
    // An event recorded on the light path, until Recent() turns it into a RecordedEvent.
    struct Waiting {
        double time = 0;
        std::array<char, 192> text{};  // the name, then each field's key and value, back to back
        std::array<std::uint8_t, 1 + 2 * kMaxFields> lengths{};
        std::uint8_t fields = 0;
    };

    void Keep(RecordedEvent event) const;
    void KeepWaiting() const;  // the waiting events join the recent ones, in order
    void Append(std::string_view name);  // writes line_ to the file; `name` for the message
    bool FormatLine(double time, std::string_view name, std::initializer_list<EventField> fields);

    std::filesystem::path file_;
    int fd_ = -1;      // opened by the first line written
    std::string line_;  // the line being written, its room kept
    mutable std::deque<RecordedEvent> recent_;
    mutable std::vector<Waiting> waiting_;
    std::int64_t count_ = 0;
    bool failed_ = false;  // one message when the file cannot be written, not one per event
};

}  // namespace trailshot
