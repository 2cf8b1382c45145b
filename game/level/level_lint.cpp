/*
 * Turns a list of paths into printed problem lines and an exit status, taking one file at a time
 * so that a bad file does not stop the ones after it. A file that can be read, fits the size limit
 * and parses to an object goes to LintDocument, which runs the raw JSON checks and then CheckLevel
 * on the decoded level. The status starts at 0 and can only rise.
 */
#include "game/level/level_lint.hpp"

#include "engine/util/text_file.hpp"
#include "game/level/level_limits.hpp"
#include "game/level/level_reader.hpp"
#include "game/level/level_shape_check.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace trailshot {

namespace {

// Every problem of one parsed file, the forgiven ones first, then the invariants.
std::vector<LevelProblem> LintDocument(const engine::Json& root, const TemplateCounts& counts) {
    std::vector<LevelProblem> problems;
    auto append = [&](std::vector<LevelProblem> more) {
        problems.insert(problems.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    };
    // The first four checks need the raw JSON: ReadLevel turns a wrong-typed value into zero and
    // passes over unknown keys, so its result no longer shows them.
    append(CheckValueTypes(root));
    append(CheckUnknownKeys(root));
    append(CheckMapIndicesAboveFinish(root));
    append(CheckExplicitNoCouple(root));
    append(CheckLevel(ReadLevel(engine::JsonView(root)), counts, CheckScope::WholeFile));
    return problems;
}

}  // namespace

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
        if (text->size() > limits::kLevelFileBytes) {  // as the builder refuses it, before parsing
            out << fmt::format("{}: {} bytes is larger than a level file may be ({} bytes)", path, text->size(),
                               limits::kLevelFileBytes)
                << '\n';
            result = std::max(result, 1);
            continue;
        }
        std::optional<engine::Json> json = engine::ParseJson(*text, &error, path);
        if (json && !json->is_object()) error = path + ": the level is not a JSON object";
        if (!json || !json->is_object()) {
            out << error << '\n';
            // max keeps an earlier 2: an unreadable file followed by one that does not parse still
            // gives 2.
            result = std::max(result, 1);
            continue;
        }
        for (const LevelProblem& problem : LintDocument(*json, counts)) {
            out << FormatProblem(path, problem) << '\n';
            result = std::max(result, 1);
        }
    }
    // An empty path list also ends here, as "0 level files".
    if (result == 0) out << "lint: " << paths.size() << (paths.size() == 1 ? " level file" : " level files") << ", no problems\n";
    return result;
}

}  // namespace trailshot
