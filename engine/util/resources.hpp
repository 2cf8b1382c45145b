#pragma once
// Read-only text resources addressed by name: "Map/Lv3" is <root>/Map/Lv3.json under the first
// search root that has it. Names may come from outside input, so they are checked to stay inside
// the roots.

#include "engine/util/json_reader.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A resource name is one or more '/'-separated segments, none empty, "." or "..", with no
// backslash, colon or control character, and not starting with '/'. On false, `reason` says why.
bool IsValidResourceName(std::string_view name, std::string* reason);

// The running executable's path, empty when the system cannot tell.
std::filesystem::path ExecutablePath();

class Resources {
public:
    static constexpr std::string_view kJsonExtension = ".json";

    Resources() = default;
    explicit Resources(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {}

    // The usual roots: `commandLineRoot` when given, then every existing "assets" folder next to
    // `executable` and next to each of its parent folders, nearest first (so a build tree finds
    // the source tree's assets).
    static std::vector<std::filesystem::path> DefaultRoots(const std::filesystem::path& commandLineRoot,
                                                           const std::filesystem::path& executable);
    static Resources WithDefaultRoots(const std::filesystem::path& commandLineRoot = {});

    void AddRoot(std::filesystem::path root) { roots_.push_back(std::move(root)); }
    void SetRoots(std::vector<std::filesystem::path> roots) { roots_ = std::move(roots); }
    const std::vector<std::filesystem::path>& Roots() const { return roots_; }

    // Where `name` + `extension` lives, searching the roots in order.
    std::optional<std::filesystem::path> Find(std::string_view name, std::string_view extension,
                                              std::string* error) const;

    // The JSON resource `name` (".json" appended) as text.
    std::optional<std::string> LoadText(std::string_view name, std::string* error) const {
        return LoadText(name, kJsonExtension, error);
    }
    // The resource `name` with an explicit extension (".txt"; "" for none).
    std::optional<std::string> LoadText(std::string_view name, std::string_view extension,
                                        std::string* error) const;
    // The JSON resource `name` parsed; errors name the resource.
    std::optional<Json> LoadJson(std::string_view name, std::string* error) const;

private:
    std::vector<std::filesystem::path> roots_;
};

}  // namespace engine
