#pragma once
// Input scripts drive headless runs: a JSON array of events
//   [{"t": 0.5, "type": "down", "x": 360, "y": 200}, {"t": 0.6, "type": "key", "key": "space"}]
// with t in seconds of real time, type "down", "move", "up" or "key", x and y in pixels from the
// bottom-left corner of the screen. Every entry is checked: an unknown type, a missing or
// negative t, a missing x or y, a position outside the screen (0..width, 0..height) or an unknown
// key name rejects the whole script with a message naming the entry, since a silently fixed script
// would no longer test what its author meant.

#include "engine/input/input.hpp"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The events sorted by t (events with equal t keep their order in the file).
std::optional<std::vector<InputEvent>> ParseInputScript(std::string_view text, int screenWidth,
                                                        int screenHeight, std::string* error,
                                                        std::string_view sourceName = "input script");

// Reads and parses the script file at `path`; errors start with the path.
std::optional<std::vector<InputEvent>> LoadInputScript(const std::filesystem::path& path, int screenWidth,
                                                       int screenHeight, std::string* error);

// Hands a script's events to an Input as their time comes.
class ScriptedInput {
public:
    ScriptedInput() = default;
    // `events` must be sorted by t, as ParseInputScript returns them.
    explicit ScriptedInput(std::vector<InputEvent> events) : events_(std::move(events)) {}

    // Pushes every event with t <= realTime not pushed yet; call it before input.BeginFrame(realTime).
    void Feed(Input& input, double realTime);

    bool Finished() const { return next_ >= events_.size(); }
    std::size_t Remaining() const { return events_.size() - next_; }
    // Time of the last event (0 for an empty script): a run can stop once it has passed.
    double EndTime() const { return events_.empty() ? 0.0 : events_.back().t; }

private:
    std::vector<InputEvent> events_;
    std::size_t next_ = 0;
};

}  // namespace engine
