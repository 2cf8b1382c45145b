#pragma once
// Screenshots as compressed RGBA PNG files, written (and read back, for checks) by libpng.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// rgba is width × height × 4 bytes, top row first. Empty on bad sizes.
std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const std::uint8_t> rgba);

// Decodes a PNG to 8-bit RGBA, top row first; false (with the reason in `error`) when it is not one.
bool DecodePng(std::span<const std::uint8_t> png, int& width, int& height, std::vector<std::uint8_t>& rgba,
               std::string& error);

// Writes the PNG to `path`; on failure returns false with the file and the reason in `error`.
bool WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba, std::string& error);

}  // namespace engine
