#pragma once
// Reading a level file into LevelData. Keys are looked up by name; a key that is absent, null or
// of another type reads as an empty value, so every element array is optional. Numbers become
// 32-bit floats for float fields and are truncated toward zero for integer fields.

#include "engine/util/json_reader.hpp"
#include "game/level/level_data.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace trailshot {

// The level held by `root` (anything but an object reads as the empty level).
LevelData ReadLevel(engine::JsonView root);

// Parses a level file's text. Nothing when the text is not JSON or not a JSON object; `error`
// then starts with `sourceName` and says why.
std::optional<LevelData> ParseLevel(std::string_view text, std::string_view sourceName, std::string* error);

}  // namespace trailshot
