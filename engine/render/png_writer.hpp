#pragma once
// Minimal RGBA PNG encoder for screenshots: uncompressed (stored) deflate blocks, with the CRC32
// and Adler-32 sums computed here, so it needs no zlib.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);
std::uint32_t Adler32(std::span<const std::uint8_t> bytes, std::uint32_t adler = 1);

// rgba is width × height × 4 bytes, top row first. Empty on bad sizes.
std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const std::uint8_t> rgba);

// Writes the PNG to `path`; on failure returns false with the file and the reason in `error`.
bool WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba, std::string& error);

}  // namespace engine
