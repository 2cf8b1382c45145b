/*
 * Reads and writes the remembered window placement as JSON, and paints the window icon in memory.
 * Loading gives either a complete, bounded state or nothing, in which case the caller falls back
 * to its default window. Failures go to the debug log rather than stopping the program.
 */
#include "app/window_state.hpp"

#include "engine/util/log.hpp"
#include "engine/util/text_file.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace trailshot {

namespace {
constexpr int kMinSize = 160, kMaxSize = 8192;
constexpr int kMaxOffset = 16384;  // desktops of several screens, left or above the first
}  // namespace

std::filesystem::path WindowStatePath(const std::filesystem::path& dataDir) { return dataDir / "window.json"; }

std::optional<engine::WindowState> LoadWindowState(const std::filesystem::path& path) {
    std::error_code ec;
    // No file is the ordinary first launch, so it returns without a log line.
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    std::string error;
    const std::optional<std::string> text = engine::ReadTextFile(path, &error);
    if (!text || text->size() > 4096) {
        engine::Log::Debug("{}: window state not read ({}); using the default window", path.string(),
                          text ? "too long" : error);
        return std::nullopt;
    }
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    // Broken JSON parses to a discarded value, which is no object, so each lookup gives nothing
    // and the check below refuses the file. Clamping happens in 64 bits, before the cast to int.
    const auto number = [&](const char* key) -> std::optional<int> {
        if (!j.is_object() || !j.contains(key) || !j[key].is_number_integer()) return std::nullopt;
        return static_cast<int>(std::clamp<long long>(j[key].get<long long>(), -kMaxOffset, kMaxOffset));
    };
    const auto x = number("x"), y = number("y"), w = number("width"), h = number("height");
    if (!x || !y || !w || !h) {
        engine::Log::Debug("{}: window state is not x, y, width, height; using the default window", path.string());
        return std::nullopt;
    }
    engine::WindowState s;
    s.x = *x;
    s.y = *y;
    // The second bound on sizes: a width of 20000 was cut to 16384 above and becomes 8192 here,
    // and a negative one becomes 160.
    s.width = std::clamp(*w, kMinSize, kMaxSize);
    s.height = std::clamp(*h, kMinSize, kMaxSize);
    // Optional, unlike the four numbers: absent or not a boolean means windowed. The lookup is
    // valid because the numbers were found, so `j` is an object.
    s.fullscreen = j.contains("fullscreen") && j["fullscreen"].is_boolean() && j["fullscreen"].get<bool>();
    return s;
}

bool SaveWindowState(const std::filesystem::path& path, const engine::WindowState& state) {
    const nlohmann::json j = {{"x", state.x},
                              {"y", state.y},
                              {"width", state.width},
                              {"height", state.height},
                              {"fullscreen", state.fullscreen}};
    std::string error;
    std::error_code ec;
    // `ec` keeps this from throwing and is not checked; the write below decides the result.
    std::filesystem::create_directories(path.parent_path(), ec);
    if (!engine::WriteTextFileAtomic(path, j.dump(2) + "\n", &error)) {
        engine::Log::Debug("window state not kept: {}", error);
        return false;
    }
    return true;
}

std::vector<std::uint8_t> MakeWindowIcon(int size) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
    const float c = (static_cast<float>(size) - 1) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4];
            // Pixel positions scaled so the disc has radius 1: at size 32, c is 15.5, column 0
            // gives dx -1 and column 31 gives 1.
            const float dx = (static_cast<float>(x) - c) / c, dy = (static_cast<float>(y) - c) / c;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r > 1) continue;  // transparent outside the disc
            p[0] = 40, p[1] = 130, p[2] = 240, p[3] = 255;  // sky-blue disc
            // The cartridge, standing: a brass casing and a rounded lead head.
            const bool casing = std::fabs(dx) < 0.22f && dy > -0.2f && dy < 0.7f;
            // The upper half of an ellipse centred on the casing's top edge, about 0.28 wide to
            // each side there and ending near dy -0.56. The split at dy -0.2 keeps head and casing
            // from overlapping.
            const bool head = dx * dx + (dy + 0.2f) * (dy + 0.2f) * 0.6f < 0.22f * 0.22f * 1.6f && dy <= -0.2f && dy > -0.72f;
            if (casing) p[0] = 235, p[1] = 180, p[2] = 60;
            if (head) p[0] = 150, p[1] = 155, p[2] = 165;
        }
    return rgba;
}

}  // namespace trailshot
