#pragma once
// Whole-file text reading and crash-safe writing.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Files larger than this are refused rather than read into memory.
inline constexpr std::size_t kMaxTextFileBytes = 64u << 20;

// The whole file, or nothing with `error` naming the path and the reason.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path, std::string* error);

// Replaces `path` with `text` so that a crash or power loss leaves either the old or the new file,
// never a torn one: a temporary file in the same folder, fsync, checked close, rename over the
// old file, fsync of the folder. On failure the old file is untouched and `error` says why.
bool WriteTextFileAtomic(const std::filesystem::path& path, std::string_view text, std::string* error);

}  // namespace engine
