#pragma once
// Input scripts drive headless runs: a JSON array of events
//   [{"t": 0.5, "type": "down", "x": 360, "y": 200}, {"t": 0.6, "type": "key", "key": "space"}]
// with t in seconds of real time, type "down", "move", "up" or "key", x and y in pixels from the
// bottom-left corner of the screen. Every entry is checked: an unknown type, a missing or
// negative t, a missing x or y, a position outside the screen (0..width, 0..height) or an unknown
// key name rejects the whole script with a message naming the entry, since a silently fixed script
// would no longer test what its author meant.
//
// Scripts for a whole game (ParseScriptEntries) may also press a screen button by its path, which
// works at any screen size, and count an entry's t from the moment a screen opened:
//   {"t": 12.5, "type": "press", "button": "SelectWeapon/Select"}
//   {"after": "selectWeapon", "t": 0.5, "type": "down", "x": 360, "y": 640}
// The game says where a button is and when a screen opened (ScriptHooks); a press of a button
// that is unknown, hidden, covered or switched off stops the script with a message naming it.

#include "engine/input/input.hpp"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <span>
#include <vector>

namespace engine {

// The events sorted by t (events with equal t keep their order in the file).
std::optional<std::vector<InputEvent>> ParseInputScript(std::string_view text, int screenWidth,
                                                        int screenHeight, std::string* error,
                                                        std::string_view sourceName = "input script");

// Reads and parses the script file at `path`; errors start with the path.
std::optional<std::vector<InputEvent>> LoadInputScript(const std::filesystem::path& path, int screenWidth,
                                                       int screenHeight, std::string* error);

// One entry of a game script: an event, or a press of a button by path; its t counts from the
// opening of screen `after` when that is set.
struct ScriptEntry {
    InputEvent event;
    std::string button;     // a press: the button's path below its canvas
    std::string after;      // the screen the entry waits for; empty: t counts from the start
    std::size_t index = 0;  // position in the file, for messages
    bool IsPress() const { return !button.empty(); }
};

// Like ParseInputScript, with "press" entries and "after" allowed; sorted the same way.
std::optional<std::vector<ScriptEntry>> ParseScriptEntries(std::string_view text, int screenWidth, int screenHeight,
                                                           std::string* error,
                                                           std::string_view sourceName = "input script");
std::optional<std::vector<ScriptEntry>> LoadScriptEntries(const std::filesystem::path& path, int screenWidth,
                                                          int screenHeight, std::string* error);

// What a script asks the game while it runs.
struct ScriptHooks {
    // Real time at which the screen of this name first opened; none while it has not.
    std::function<std::optional<double>(std::string_view screen)> openedAt;
    // The screen point to press the button at this path; false with the reason when it cannot be
    // pressed now (unknown, hidden, covered, switched off).
    std::function<bool(std::string_view button, glm::vec2& point, std::string& why)> locate;
};

// A recorded session as an input script that ParseInputScript reads back: times count from
// `startTime`, and positions on a screen of fromWidth x fromHeight pixels are scaled to one of
// toWidth x toHeight (the headless runs' screen), clamped inside it.
std::string InputScriptText(std::span<const InputEvent> events, double startTime, int fromWidth, int fromHeight,
                            int toWidth, int toHeight);

// Hands a script's events to an Input as their time comes.
class ScriptedInput {
public:
    ScriptedInput() = default;
    // `events` must be sorted by t, as ParseInputScript returns them.
    explicit ScriptedInput(std::vector<InputEvent> events);
    ScriptedInput(std::vector<ScriptEntry> entries, std::string sourceName, ScriptHooks hooks);

    // Pushes every entry due by realTime and not pushed yet; call it before input.BeginFrame(realTime).
    // False once a press failed (Error() says which and why); nothing more is pushed after that.
    bool Feed(Input& input, double realTime);

    bool Finished() const { return remaining_ == 0; }
    std::size_t Remaining() const { return remaining_; }
    // Time of the last entry timed from the start (0 when there is none): a run can stop once it
    // has passed and Finished() says the screen-timed ones are done too.
    double EndTime() const;
    const std::string& Error() const { return error_; }

private:
    std::vector<ScriptEntry> entries_;
    std::vector<bool> done_;
    std::size_t remaining_ = 0;
    std::size_t firstPending_ = 0;
    std::string source_;
    ScriptHooks hooks_;
    std::string error_;
};

}  // namespace engine
