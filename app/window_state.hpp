#pragma once
// The game window's size, position and fullscreen state, kept between launches in a small file
// beside the settings store. A missing or broken file means the default window; values are
// bounded so a damaged file cannot open a window off every screen or of absurd size.

#include "engine/platform/window.hpp"

#include <filesystem>
#include <optional>

namespace trailshot {

std::filesystem::path WindowStatePath(const std::filesystem::path& dataDir);
std::optional<engine::WindowState> LoadWindowState(const std::filesystem::path& path);
bool SaveWindowState(const std::filesystem::path& path, const engine::WindowState& state);

// The game's icon: a brass cartridge on a blue disc, `size` pixels a side, RGBA.
std::vector<std::uint8_t> MakeWindowIcon(int size);

}  // namespace trailshot
