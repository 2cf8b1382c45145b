// The game talks to the platform only through engine/: a phone port replaces what engine/
// provides (window, input, vibration, ...) and nothing above it. A call to SDL from the app, the
// game or the content would be one more thing to port.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(SdlSeam, OnlyTheEngineTalksToSdl) {
    const fs::path root(TRAILSHOT_SOURCE_DIR);
    // An SDL header or any SDL name (SDL_Init, SDL_GetError, "SDL_VIDEODRIVER", ...) in code;
    // comments may still say what the engine does underneath.
    const std::regex sdl(R"re((#\s*include\s*[<"]SDL)|\bSDL_[A-Za-z])re");
    int files = 0;
    for (const char* folder : {"app", "game", "content"}) {
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = file.path().extension().string();
            if (ext != ".hpp" && ext != ".cpp") continue;
            ++files;
            std::ifstream in(file.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                const std::string code = line.substr(0, line.find("//"));
                EXPECT_FALSE(std::regex_search(code, sdl))
                    << file.path().lexically_relative(root).string() << ":" << number << " uses SDL directly: " << line;
            }
        }
    }
    EXPECT_GT(files, 100) << "the scan found the sources";
}

}  // namespace
