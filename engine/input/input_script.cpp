/*
 * Reads JSON input scripts, plays them into an Input and writes recorded events back out as a
 * script. Both parsers go through ParseEntries, which checks entry by entry, gives up at the first
 * bad one and otherwise sorts by time; a flag decides whether presses and screen-relative times
 * are understood. ScriptedInput then holds the entries, and each Feed pushes those that have come
 * due, asking the hooks when a screen opened and where a button is. Feed must precede the frame's
 * BeginFrame, or the events arrive a frame late.
 */
#include "engine/input/input_script.hpp"

#include "engine/util/json_writer.hpp"
#include "engine/util/text_file.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

namespace {

struct TypeName {
    std::string_view name;
    InputEvent::Type type;
};

constexpr TypeName kTypeNames[] = {{"down", InputEvent::Type::Down},
                                   {"move", InputEvent::Type::Move},
                                   {"up", InputEvent::Type::Up},
                                   {"key", InputEvent::Type::Key},
                                   {"keyup", InputEvent::Type::KeyUp}};

class EntryReader {
public:
    EntryReader(std::string_view source, std::size_t index, std::string* error)
        : source_(source), index_(index), error_(error) {}

    // Always returns false, so a caller can report and leave in one statement; the message is
    // dropped when error_ is null.
    bool Fail(std::string_view what) const {
        if (error_) *error_ = fmt::format("{}: entry {}: {}", source_, index_, what);
        return false;
    }

    // A number member that must be present and lie in [low, high].
    bool Number(JsonView entry, std::string_view key, double low, double high, double& out) const {
        const JsonView value = entry.Get(key);
        if (value.IsMissing()) return Fail(fmt::format("missing \"{}\"", key));
        if (!value.IsNumber()) return Fail(fmt::format("\"{}\" is not a number", key));
        out = value.Raw()->get<double>();
        if (out < low || out > high) {
            return Fail(fmt::format("\"{}\" is {} but must lie in [{}, {}]", key, out, low, high));
        }
        return true;
    }

private:
    std::string_view source_;
    std::size_t index_;
    std::string* error_;
};

bool ReadEntry(JsonView entry, const EntryReader& reader, int width, int height, bool gameScript, ScriptEntry& out) {
    InputEvent& event = out.event;
    if (!entry.IsObject()) return reader.Fail("not an object");
    if (!reader.Number(entry, "t", 0.0, 1e9, event.t)) return false;

    if (gameScript) {
        const JsonView after = entry.Get("after");
        if (!after.IsMissing()) {
            if (!after.IsString() || after.AsString().empty()) return reader.Fail("\"after\" must name a screen");
            out.after = std::string(after.AsString());
        }
    }

    const JsonView type = entry.Get("type");
    if (type.IsMissing()) return reader.Fail("missing \"type\"");
    // Handled before the table lookup, because press is not in kTypeNames; in a plain script it
    // falls through and is refused as an unknown type.
    if (gameScript && type.IsString() && type.AsString() == "press") {
        const JsonView button = entry.Get("button");
        if (!button.IsString() || button.AsString().empty())
            return reader.Fail("a press needs the \"button\" path, e.g. \"SelectWeapon/Select\"");
        out.button = std::string(button.AsString());
        // Only a placeholder: ScriptedInput::Feed recognises a press by its button path and makes
        // its own Down and Up.
        event.type = InputEvent::Type::Down;
        return true;
    }
    const auto known = std::find_if(std::begin(kTypeNames), std::end(kTypeNames),
                                    [&](const TypeName& n) { return n.name == type.AsString(); });
    if (!type.IsString() || known == std::end(kTypeNames)) {
        return reader.Fail(fmt::format("unknown type {} (expected down, move, up, key{})", DumpJson(*type.Raw(), -1),
                                       gameScript ? ", keyup or press" : " or keyup"));
    }
    event.type = known->type;

    if (event.type == InputEvent::Type::Key || event.type == InputEvent::Type::KeyUp) {
        const JsonView key = entry.Get("key");
        if (!key.IsString()) return reader.Fail("a key event needs a \"key\" name");
        if (!KeyFromName(key.AsString(), event.key)) {
            return reader.Fail(fmt::format("unknown key \"{}\" (expected {})", key.AsString(), KeyNames()));
        }
        return true;
    }
    double x = 0;
    double y = 0;
    // The far edge counts as inside: on a screen 720 wide, x may be 0 to 720.
    if (!reader.Number(entry, "x", 0.0, width, x)) return false;
    if (!reader.Number(entry, "y", 0.0, height, y)) return false;
    event.position = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

std::optional<std::vector<ScriptEntry>> ParseEntries(std::string_view text, int screenWidth, int screenHeight,
                                                     std::string* error, std::string_view sourceName,
                                                     bool gameScript) {
    const std::optional<Json> document = ParseJson(text, error, sourceName);
    if (!document) return std::nullopt;
    const JsonView root(*document);
    if (!root.IsArray()) {
        if (error) *error = fmt::format("{}: expected an array of events", sourceName);
        return std::nullopt;
    }
    std::vector<ScriptEntry> entries;
    entries.reserve(root.Size());
    std::size_t index = 0;
    for (const JsonView item : root.AsArray()) {
        ScriptEntry entry;
        // Taken before sorting, so messages name the entry's zero-based place in the file.
        entry.index = index;
        if (!ReadEntry(item, EntryReader(sourceName, index, error), screenWidth, screenHeight, gameScript, entry)) {
            return std::nullopt;
        }
        entries.push_back(std::move(entry));
        ++index;
    }
    // Stable, so a down and an up written with the same t stay in that order. An entry with after
    // is sorted by its own offset, not by when it will fire.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ScriptEntry& a, const ScriptEntry& b) { return a.event.t < b.event.t; });
    return entries;
}

}  // namespace

std::optional<std::vector<InputEvent>> ParseInputScript(std::string_view text, int screenWidth,
                                                        int screenHeight, std::string* error,
                                                        std::string_view sourceName) {
    auto entries = ParseEntries(text, screenWidth, screenHeight, error, sourceName, /*gameScript=*/false);
    if (!entries) return std::nullopt;
    std::vector<InputEvent> events;
    events.reserve(entries->size());
    for (const ScriptEntry& e : *entries) events.push_back(e.event);
    return events;
}

std::optional<std::vector<InputEvent>> LoadInputScript(const std::filesystem::path& path, int screenWidth,
                                                       int screenHeight, std::string* error) {
    const std::optional<std::string> text = ReadTextFile(path, error);
    if (!text) return std::nullopt;
    return ParseInputScript(*text, screenWidth, screenHeight, error, path.string());
}

std::optional<std::vector<ScriptEntry>> ParseScriptEntries(std::string_view text, int screenWidth, int screenHeight,
                                                           std::string* error, std::string_view sourceName) {
    return ParseEntries(text, screenWidth, screenHeight, error, sourceName, /*gameScript=*/true);
}

std::optional<std::vector<ScriptEntry>> LoadScriptEntries(const std::filesystem::path& path, int screenWidth,
                                                          int screenHeight, std::string* error) {
    const std::optional<std::string> text = ReadTextFile(path, error);
    if (!text) return std::nullopt;
    return ParseScriptEntries(*text, screenWidth, screenHeight, error, path.string());
}

ScriptedInput::ScriptedInput(std::vector<InputEvent> events) {
    entries_.reserve(events.size());
    // No button and no screen name, so every entry is a plain event timed from the start; index is
    // the place in the list given.
    for (std::size_t i = 0; i < events.size(); ++i) entries_.push_back({events[i], {}, {}, i});
    done_.assign(entries_.size(), false);
    remaining_ = entries_.size();
}

ScriptedInput::ScriptedInput(std::vector<ScriptEntry> entries, std::string sourceName, ScriptHooks hooks)
    : entries_(std::move(entries)), source_(std::move(sourceName)), hooks_(std::move(hooks)) {
    done_.assign(entries_.size(), false);
    remaining_ = entries_.size();
}

double ScriptedInput::EndTime() const {
    double end = 0;
    // Entries waiting for a screen are left out, as their real time is unknown here: with entries
    // at 2 and 5 and one at 9 after a screen, the result is 5.
    for (const ScriptEntry& e : entries_)
        if (e.after.empty()) end = std::max(end, e.event.t);
    return end;
}

// Scans the pending entries once, turning each t into a real time and pushing those that are due.
// After a failed press error_ stays set and every later call returns false at once; entries pushed
// earlier in the failing call stay in the Input.
bool ScriptedInput::Feed(Input& input, double realTime) {
    if (!error_.empty()) return false;
    for (std::size_t i = firstPending_; i < entries_.size(); ++i) {
        if (done_[i]) continue;
        const ScriptEntry& entry = entries_[i];
        double due = entry.event.t;
        if (!entry.after.empty()) {
            const std::optional<double> opened = hooks_.openedAt ? hooks_.openedAt(entry.after) : std::nullopt;
            // Screen not open yet: the entry stays pending and is asked about again on the next
            // call.
            if (!opened) continue;
            due += *opened;
        }
        // Skips rather than stops, since screen offsets break the sorted order: 0.5 after a screen
        // opened at 10 is due at 10.5, yet it sits before an entry due at 2.
        if (due > realTime) continue;
        if (entry.IsPress()) {
            glm::vec2 point{0, 0};
            std::string why = "no game to find it in";
            if (!hooks_.locate || !hooks_.locate(entry.button, point, why)) {
                error_ = fmt::format("{}: entry {}: cannot press \"{}\": {}", source_.empty() ? "input script" : source_,
                                     entry.index, entry.button, why);
                return false;
            }
            // Both carry the current time, so one BeginFrame applies them, and Push keeps equal
            // times in the order pushed, putting Down before Up.
            input.Push({realTime, InputEvent::Type::Down, point, Key::Space});
            input.Push({realTime, InputEvent::Type::Up, point, Key::Space});
        } else {
            InputEvent event = entry.event;
            event.t = due;
            input.Push(event);
        }
        // Entries can finish out of order, so done_ marks each one and firstPending_ moves only
        // past the finished run at the front: with 0 and 2 done it stops at 1.
        done_[i] = true;
        --remaining_;
        while (firstPending_ < entries_.size() && done_[firstPending_]) ++firstPending_;
    }
    return true;
}

}  // namespace engine

namespace engine {

std::string InputScriptText(std::span<const InputEvent> events, double startTime, int fromWidth, int fromHeight,
                            int toWidth, int toHeight) {
    // From 1080 to 720 wide the factor is 2/3, so x 360 becomes 240; a source size of 0 or less
    // leaves positions unscaled.
    const double sx = fromWidth > 0 ? static_cast<double>(toWidth) / fromWidth : 1;
    const double sy = fromHeight > 0 ? static_cast<double>(toHeight) / fromHeight : 1;
    Json script = Json::array();
    for (const InputEvent& e : events) {
        Json entry = Json::object();
        // Events before startTime move to 0, since the parser refuses a negative t.
        entry["t"] = std::max(0.0, e.t - startTime);
        const auto named = std::find_if(std::begin(kTypeNames), std::end(kTypeNames),
                                        [&](const TypeName& n) { return n.type == e.type; });
        entry["type"] = std::string(named->name);
        if (e.type == InputEvent::Type::Key || e.type == InputEvent::Type::KeyUp) {
            entry["key"] = std::string(NameOfKey(e.key));
        } else {
            // A pointer dragged outside the window would give a position that the parser rejects,
            // so it is clamped to the edge.
            entry["x"] = std::clamp(e.position.x * sx, 0.0, static_cast<double>(toWidth));
            entry["y"] = std::clamp(e.position.y * sy, 0.0, static_cast<double>(toHeight));
        }
        script.push_back(std::move(entry));
    }
    return DumpJson(script, -1) + "\n";
}

}  // namespace engine
