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

bool ReadEntry(JsonView entry, const EntryReader& reader, int width, int height, InputEvent& event) {
    if (!entry.IsObject()) return reader.Fail("not an object");
    if (!reader.Number(entry, "t", 0.0, 1e9, event.t)) return false;

    const JsonView type = entry.Get("type");
    if (type.IsMissing()) return reader.Fail("missing \"type\"");
    const auto known = std::find_if(std::begin(kTypeNames), std::end(kTypeNames),
                                    [&](const TypeName& n) { return n.name == type.AsString(); });
    if (!type.IsString() || known == std::end(kTypeNames)) {
        return reader.Fail(fmt::format("unknown type {} (expected down, move, up, key or keyup)", DumpJson(*type.Raw(), -1)));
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
    if (!reader.Number(entry, "x", 0.0, width, x)) return false;
    if (!reader.Number(entry, "y", 0.0, height, y)) return false;
    event.position = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

}  // namespace

std::optional<std::vector<InputEvent>> ParseInputScript(std::string_view text, int screenWidth,
                                                        int screenHeight, std::string* error,
                                                        std::string_view sourceName) {
    const std::optional<Json> document = ParseJson(text, error, sourceName);
    if (!document) return std::nullopt;
    const JsonView root(*document);
    if (!root.IsArray()) {
        if (error) *error = fmt::format("{}: expected an array of events", sourceName);
        return std::nullopt;
    }
    std::vector<InputEvent> events;
    events.reserve(root.Size());
    std::size_t index = 0;
    for (const JsonView entry : root.AsArray()) {
        InputEvent event;
        if (!ReadEntry(entry, EntryReader(sourceName, index, error), screenWidth, screenHeight, event)) {
            return std::nullopt;
        }
        events.push_back(event);
        ++index;
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.t < b.t; });
    return events;
}

std::optional<std::vector<InputEvent>> LoadInputScript(const std::filesystem::path& path, int screenWidth,
                                                       int screenHeight, std::string* error) {
    const std::optional<std::string> text = ReadTextFile(path, error);
    if (!text) return std::nullopt;
    return ParseInputScript(*text, screenWidth, screenHeight, error, path.string());
}

void ScriptedInput::Feed(Input& input, double realTime) {
    while (next_ < events_.size() && events_[next_].t <= realTime) input.Push(events_[next_++]);
}

}  // namespace engine
