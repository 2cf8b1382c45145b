// The game's libraries form a stack: a file may include only its own layer and those below it.
// CMake links them that way; this test catches an include that reaches up before the linker does.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each layer and the layers it may include (engine/ is always allowed).
const std::map<std::string, std::set<std::string>>& Allowed() {
    // The lookup is not transitive: run must list base itself even though services already has it.
    // A layer's own name is left out because the test skips such includes. Base and level may not
    // include each other, and neither may build and screens.
    static const std::map<std::string, std::set<std::string>> allowed = {
        {"base", {}},
        {"level", {}},
        {"services", {"base"}},
        {"run", {"base", "level", "services"}},
        {"finish", {"base", "level", "services", "run"}},
        {"build", {"base", "level", "services", "run", "finish"}},
        {"screens", {"base", "level", "services", "run", "finish"}},
    };
    return allowed;
}

TEST(GameLayers, NoFileIncludesALayerAboveItsOwn) {
    const fs::path game = fs::path(TRAILSHOT_SOURCE_DIR) / "game";
    // Group 1 is the top directory and group 2 the name after it: "game/run/mng.hpp" gives game
    // and run. Includes of engine/ and those in angle brackets do not match and pass unchecked.
    const std::regex include(R"re(^\s*#\s*include\s*"(game|content|app)/([a-z_]+)/?)re");
    int files = 0;
    for (const fs::directory_entry& layer : fs::directory_iterator(game)) {
        if (!layer.is_directory()) continue;
        const std::string name = layer.path().filename().string();
        auto rule = Allowed().find(name);
        // This has to stop the test, since rule is dereferenced further down.
        ASSERT_NE(rule, Allowed().end()) << "game/" << name << " is not a known layer: add it to the stack";
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(layer.path())) {
            const std::string ext = file.path().extension().string();
            if (ext != ".hpp" && ext != ".cpp") continue;
            ++files;
            std::ifstream in(file.path());
            std::string line;
            int number = 0;
            while (std::getline(in, line)) {
                ++number;
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                const std::string where = file.path().lexically_relative(game.parent_path()).string() + ":" +
                                          std::to_string(number);
                // Decided before the layer lookup, because the table holds only names of
                // directories under game/.
                if (m[1] != "game") {
                    ADD_FAILURE() << where << " includes " << m[1] << "/: the game never includes the content or the app";
                    continue;
                }
                const std::string target = m[2];
                if (target == name) continue;
                EXPECT_TRUE(rule->second.count(target)) << where << ": game/" << name << " may not include game/" << target;
            }
        }
    }
    // A scan that met no sources would report no violation and pass, so a minimum number of files
    // is required.
    EXPECT_GT(files, 50) << "the scan found the game's sources";
}

}  // namespace
