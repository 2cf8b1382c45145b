/*
 * Turns resource names into files under an ordered list of root folders and loads them as text or
 * parsed JSON. Find checks the name and extension before touching the disk, then tries the roots
 * in order; LoadText and LoadJson call it first and read the file it returns. Failures come back
 * as an empty optional, with a message naming the resource when the caller gave a string for it.
 * DefaultRoots builds the usual list from a given folder and the executable's location.
 */
#include "engine/util/resources.hpp"

#include "engine/util/text_file.hpp"

#include <fmt/format.h>

#include <system_error>

namespace engine {

namespace {

// Returns false so that a check can set the reason and fail in one statement; reason may be null.
bool Reject(std::string* reason, std::string_view why) {
    if (reason) *reason = why;
    return false;
}

// "" or a dot followed by one valid name segment (".json", ".txt").
bool IsValidExtension(std::string_view extension) {
    if (extension.empty()) return true;
    // For ".json" the name check sees "json". A lone "." leaves an empty rest and fails, as does
    // "..".
    const std::string_view rest = extension.substr(1);
    return extension.front() == '.' && rest.find('/') == std::string_view::npos &&
           IsValidResourceName(rest, nullptr);
}

std::string RootList(const std::vector<std::filesystem::path>& roots) {
    if (roots.empty()) return "no search folders are set";
    std::string list = "looked in ";
    for (std::size_t i = 0; i < roots.size(); ++i) {
        if (i > 0) list += ", ";
        list += roots[i].string();
    }
    return list;
}

}  // namespace

bool IsValidResourceName(std::string_view name, std::string* reason) {
    if (name.empty()) return Reject(reason, "the name is empty");
    if (name.front() == '/') return Reject(reason, "absolute paths are not resource names");
    for (const char c : name) {
        // Read as unsigned so UTF-8 bytes from 0x80 up do not turn negative and count as control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') return Reject(reason, "backslashes are not allowed");
        if (c == ':') return Reject(reason, "colons are not allowed");
        if (byte < 0x20 || byte == 0x7f) return Reject(reason, "control characters are not allowed");
    }
    std::size_t start = 0;
    // The test is <= so a trailing slash gets one more pass: "Map/" ends with start at 4, equal to
    // its size, giving an empty segment that is refused.
    while (start <= name.size()) {
        const std::size_t slash = name.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? name.size() : slash;
        const std::string_view segment = name.substr(start, end - start);
        if (segment.empty()) return Reject(reason, "empty path segments are not allowed");
        if (segment == "." || segment == "..") return Reject(reason, "'.' and '..' are not allowed");
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::filesystem::path ExecutablePath() {
    std::error_code ec;
    // Linux exposes the running program as this link; a failed read gives an empty path, which
    // leaves DefaultRoots with at most the command-line root.
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : path;
}

std::vector<std::filesystem::path> Resources::DefaultRoots(const std::filesystem::path& commandLineRoot,
                                                           const std::filesystem::path& executable) {
    std::vector<std::filesystem::path> roots;
    if (!commandLineRoot.empty()) roots.push_back(commandLineRoot);
    if (executable.empty()) return roots;
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(executable, ec).parent_path();
    // For /work/build/bin/game this tries /work/build/bin/assets, /work/build/assets, /work/assets
    // and /assets.
    for (;;) {
        const std::filesystem::path candidate = folder / "assets";
        if (std::filesystem::is_directory(candidate, ec)) roots.push_back(candidate);
        // The filesystem root is its own parent, so the second test is what ends the climb there.
        if (!folder.has_parent_path() || folder.parent_path() == folder) break;
        folder = folder.parent_path();
    }
    return roots;
}

Resources Resources::WithDefaultRoots(const std::filesystem::path& commandLineRoot) {
    return Resources(DefaultRoots(commandLineRoot, ExecutablePath()));
}

std::optional<std::filesystem::path> Resources::Find(std::string_view name, std::string_view extension,
                                                     std::string* error) const {
    std::string reason;
    if (!IsValidResourceName(name, &reason)) {
        if (error) *error = fmt::format("resource \"{}\": invalid name: {}", name, reason);
        return std::nullopt;
    }
    if (!IsValidExtension(extension)) {
        if (error) *error = fmt::format("resource \"{}\": invalid extension \"{}\"", name, extension);
        return std::nullopt;
    }
    const std::string relative = fmt::format("{}{}", name, extension);
    std::error_code ec;
    for (const std::filesystem::path& root : roots_) {
        std::filesystem::path candidate = root / relative;
        // With an error code passed, a missing or unreachable candidate counts as no match, and
        // the search moves on to the next root.
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    if (error) *error = fmt::format("resource \"{}\": {} not found ({})", name, relative, RootList(roots_));
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view name, std::string_view extension,
                                               std::string* error) const {
    // Find fills error itself, so a failed lookup just returns.
    const std::optional<std::filesystem::path> path = Find(name, extension, error);
    if (!path) return std::nullopt;
    std::string readError;
    std::optional<std::string> text = ReadTextFile(*path, &readError);
    if (!text && error) *error = fmt::format("resource \"{}\": {}", name, readError);
    return text;
}

std::optional<Json> Resources::LoadJson(std::string_view name, std::string* error) const {
    const std::optional<std::filesystem::path> path = Find(name, kJsonExtension, error);
    if (!path) return std::nullopt;
    std::string readError;
    const std::optional<std::string> text = ReadTextFile(*path, &readError);
    if (!text) {
        if (error) *error = fmt::format("resource \"{}\": {}", name, readError);
        return std::nullopt;
    }
    // The temporary source name lives until ParseJson returns, so the view of it stays valid
    // during the call.
    return ParseJson(*text, error, fmt::format("resource \"{}\" ({})", name, path->string()));
}

}  // namespace engine
