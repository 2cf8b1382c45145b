#pragma once
// What the trailshot command line asks for. Parsing checks every value and every file it names,
// so a run never starts on a bad argument.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace trailshot {

struct RunOptions {
    std::optional<int> level;                      // --level N
    std::optional<std::filesystem::path> levelFile;  // --level-file PATH
    std::optional<std::filesystem::path> record;     // --record FILE: the window's input, as a script
    // --data-dir DIR. The window defaults to the user's data folder; tools (sim, shot, bench-render,
    // export) run on a fresh store in memory without it, so they never touch the player's progress.
    std::optional<std::filesystem::path> dataDir;
    std::vector<std::pair<std::string, std::string>> seeds;  // --set KEY=VALUE, in order
    std::optional<std::filesystem::path> assetsDir;  // --assets DIR
    std::uint64_t seed = 1;                        // --seed K
    bool seedGiven = false;                        // the window draws a seed unless given one
    double dt = 1.0 / 60.0;                        // --dt S
    std::optional<long long> frames;               // --frames F (0: build and stop before the first frame)
    std::optional<double> seconds;                 // --seconds S
    std::optional<std::filesystem::path> inputScript;  // --input SCRIPT.json
    std::optional<std::string> report;             // --report PATH|-
    bool hash = false;                             // --hash: the world's digest in the report
    std::optional<std::string> dumpWorld;          // --dump-world PATH|-
    std::string until;                             // --until finish | win
    std::optional<int> campaign;                   // --campaign K: play K levels in one run
    double at = 0;                                 // shot: --at SECONDS
    std::filesystem::path out;                     // shot: --out FILE.png
    bool edit = false;                             // --edit: the edit-mode builder (stretches by scale)
    float scale = 1;                               // --scale S
    bool firstTouch = false;                       // press the screen once at the start (bench-render)
    int screenWidth = 720;                         // --size WxH
    int screenHeight = 1280;
    // Services: ads, analytics and remote configuration.
    std::optional<std::string> ads;                // --ads on|off (off: no ads, rewards at once)
    std::optional<std::filesystem::path> adSettings;  // --ad-settings FILE.json
    std::optional<double> adFill;                  // --ad-fill F (0 to 1)
    std::optional<std::string> adChoice;           // --ad-choice watch|close|wait
    std::optional<int> adLoadFailures;             // --ad-load-failures N
    std::optional<std::filesystem::path> remoteConfig;  // --remote-config FILE.json
    // The autoplayer (sim --autoplay; the window starts with it on).
    bool autoplay = false;        // --autoplay
    bool autoplayAds = false;     // --autoplay-ads: it takes the rewarded ads the screens offer
    bool autoplayCentre = false;  // --autoplay-centre: it holds the centre and never steers
};

enum class Command { Play, Sim, Shot, BenchRender, Lint, Export };

struct CommandLine {
    Command command = Command::Play;
    RunOptions run;
    std::vector<std::string> lintFiles;
    int exitCode = -1;  // >= 0: stop at once with this code (help printed, or a bad argument)
};

// Parses argv. On a bad argument prints one line naming it to stderr and sets exitCode 2.
CommandLine ParseCommandLine(int argc, char** argv);

std::filesystem::path DefaultDataDir();

}  // namespace trailshot
