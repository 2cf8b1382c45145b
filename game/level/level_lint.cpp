#include "game/level/level_lint.hpp"

#include "engine/util/text_file.hpp"
#include "game/level/level_reader.hpp"

#include <algorithm>

namespace trailshot {

int LintLevelFiles(const std::vector<std::string>& paths, std::ostream& out, const TemplateCounts& counts) {
    int result = 0;
    for (const std::string& path : paths) {
        std::string error;
        std::optional<std::string> text = engine::ReadTextFile(path, &error);
        if (!text) {
            out << error << '\n';
            result = 2;
            continue;
        }
        std::optional<LevelData> level = ParseLevel(*text, path, &error);
        if (!level) {
            out << error << '\n';
            result = std::max(result, 1);
            continue;
        }
        for (const LevelProblem& problem : CheckLevel(*level, counts, CheckScope::WholeFile)) {
            out << FormatProblem(path, problem) << '\n';
            result = std::max(result, 1);
        }
    }
    return result;
}

}  // namespace trailshot
