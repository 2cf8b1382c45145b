/*
 * Turns the command line into a command, its run options and an exit code. Each headless command
 * fills a RunOptions of its own, and CLI11 runs the validators on single values while parsing. The
 * chosen command's options are then copied into cl.run, where CheckRun applies the rules that join
 * several options or need the disk. The window is the case without a subcommand: its options sit
 * on the app itself and go straight into cl.run. A bad argument ends in Fail, which prints one
 * line and sets the exit code.
 */
#include "app/options.hpp"

#include "engine/util/resources.hpp"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace trailshot {

// Tries XDG_DATA_HOME, then HOME, then the current folder. A variable that is set but empty counts
// as missing, since it would otherwise give a relative path.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "trailshot";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "trailshot";
    return std::filesystem::current_path() / "trailshot-data";
}

namespace {

// Validators whose messages read well on one line.
// Whole numbers from `least` on.
CLI::Validator WholeFrom(long long least, const char* description) {
    // CLI11 takes a returned text as the error and an empty one as a pass. least is captured by
    // value because the validator lives on after this call. The wording of the second message is
    // chosen for the two bounds in use, 1 and 0.
    return CLI::Validator(
        [least](std::string& text) -> std::string {
            std::size_t used = 0;
            long long v = 0;
            try {
                // stoll throws when there is no number or it does not fit; both end with used at
                // 0. It also stops quietly at the first character it cannot use, so "12x" leaves
                // used at 2 against a size of 3 and is refused below.
                v = std::stoll(text, &used);
            } catch (...) {
                used = 0;
            }
            // The test for 0 is needed for empty text, where used and the size are equal.
            if (used != text.size() || used == 0) return text + " is not a whole number";
            if (v < least) return text + (least == 1 ? " must be above 0" : " must not be negative");
            return {};
        },
        description);
}
const CLI::Validator kPositiveWhole = WholeFrom(1, "N>0");
const CLI::Validator kWholeFromZero = WholeFrom(0, "N>=0");
const CLI::Validator kPositiveNumber(
    [](std::string& text) -> std::string {
        std::size_t used = 0;
        double v = 0;
        try {
            // Works as in WholeFrom: "1.5s" stops after 3 of 4 characters and is refused.
            v = std::stod(text, &used);
        } catch (...) {
            used = 0;
        }
        if (used != text.size() || used == 0) return text + " is not a number";
        // Written as a negation so that "nan", which stod accepts, is refused too; v <= 0 would be
        // false for it.
        if (!(v > 0)) return text + " must be above 0";
        return {};
    },
    "S>0");

// Game seconds a run may ask for: a day is far past any level, and a bound keeps "inf" and 1e308
// from running for ever.
constexpr double kMaxRunSeconds = 86400;
const CLI::Validator kRunSeconds(
    [](std::string& text) -> std::string {
        // Once this check has passed, stod below cannot throw on the same text. 86400 itself is
        // accepted, 86401 and "inf" are not.
        const std::string positive = kPositiveNumber(text);
        if (!positive.empty()) return positive;
        if (std::stod(text) > kMaxRunSeconds) return fmt::format("{} is more than a day of game time ({} s)", text, kMaxRunSeconds);
        return {};
    },
    "S>0");
// A campaign's levels: far past any soak run; the bound keeps the report's size sane.
constexpr int kMaxCampaign = 100000;

// A seed is a 64-bit unsigned integer written in decimal: no sign, no exponent, no wrap-around.
const CLI::Validator kSeed(
    [](std::string& text) -> std::string {
        std::uint64_t value = 0;
        const char* end = text.data() + text.size();
        // For an unsigned value from_chars takes no sign and skips no spaces, and it reports
        // overflow instead of wrapping. "-1" fails at once, "1e5" stops at the e with at short of
        // end, and 18446744073709551616 is out of range.
        const auto [at, ec] = std::from_chars(text.data(), end, value);
        if (text.empty() || ec != std::errc() || at != end)
            return text + " is not a whole number from 0 to 18446744073709551615";
        return {};
    },
    "K");

// Ads, analytics and the remote configuration.
void AddServiceOptions(CLI::App& cmd, RunOptions& run) {
    cmd.add_option("--ads", run.ads, "Advertisements: on, or off for the ad-free game (rewards at once)")
        ->check(CLI::IsMember({"on", "off"}))
        ->option_text("on|off");
    cmd.add_option("--ad-settings", run.adSettings,
                   "JSON file of ad and service settings: fill, load failures, the player's ad choice, ...")
        ->option_text("FILE.json");
    cmd.add_option("--ad-fill", run.adFill, "Chance that an ad load fills, 0 to 1")
        ->check(CLI::Range(0.0, 1.0))
        ->option_text("F");
    cmd.add_option("--ad-choice", run.adChoice, "What the player does with an ad card: watch, close or wait (for clicks)")
        ->check(CLI::IsMember({"watch", "close", "wait"}))
        ->option_text("watch|close|wait");
    cmd.add_option("--ad-load-failures", run.adLoadFailures, "The first N interstitial loads fail")
        ->check(CLI::Range(0, 100000))
        ->option_text("N");
    cmd.add_option("--remote-config", run.remoteConfig,
                   "JSON file of the remote configuration (default: remote-config.json in the data folder)")
        ->option_text("FILE.json");
}

// What every command that plays a level takes, the window included.
void AddLevelOptions(CLI::App& cmd, RunOptions& run, std::vector<std::string>& seeds) {
    // CLI11 keeps references to these variables and writes to them during parsing, so run and
    // seeds must stay alive until parse has returned. The same holds for the other functions here
    // that add options.
    cmd.add_option("--level", run.level, "Level number to play (default: the saved level)")->check(kPositiveWhole)->option_text("N");
    cmd.add_option("--level-file", run.levelFile, "Play this level file instead of a shipped level")->option_text("PATH");
    cmd.add_option("--data-dir", run.dataDir,
                   "Folder of the settings store (default: the user's data folder for the window, a fresh store in memory for tools)")
        ->option_text("DIR");
    // Gathered as plain text; ParseSeeds splits the pairs after parsing.
    cmd.add_option("--set", seeds, "Seed a saved key for this run (repeatable), e.g. --set LvBullet=5")->option_text("KEY=VALUE");
    cmd.add_flag("--edit", run.edit, "Build with the edit-mode builder, stretched by --scale (level designers)");
    cmd.add_option("--scale", run.scale, "Stretch factor of the edit-mode builder (default 1)")->check(kPositiveNumber)->option_text("S");
    cmd.add_option("--assets", run.assetsDir, "Folder of the game's assets (default: found next to the program)")->option_text("DIR");
    AddServiceOptions(cmd, run);
}

// What the headless commands take: they run on the virtual clock with a scripted finger.
void AddHeadlessOptions(CLI::App& cmd, RunOptions& run, std::string& size, std::vector<std::string>& seeds) {
    AddLevelOptions(cmd, run, seeds);
    cmd.add_option("--seed", run.seed, "Seed of the game's random numbers, 0 to 2^64-1")->check(kSeed)->option_text("K");
    // Both checks have to pass: 0.00005 is positive but lies below the range, and so is refused.
    cmd.add_option("--dt", run.dt, "Seconds of game time per frame, 0.0001 to 1 (default 1/60)")
        ->check(kPositiveNumber)
        ->check(CLI::Range(1e-4, 1.0))
        ->option_text("S");
    cmd.add_option("--input", run.inputScript, "JSON input script: [{\"t\":0.5,\"type\":\"down\",\"x\":360,\"y\":400}, ...]")
        ->option_text("SCRIPT.json");
    // Kept as text here; CheckRun turns it into a width and a height.
    cmd.add_option("--size", size, "Screen size in pixels, WxH (default 720x1280)")->option_text("WxH");
}

// The autoplayer, which plays from what a player sees with the same finger a player uses.
void AddAutoplayOptions(CLI::App& cmd, RunOptions& run) {
    cmd.add_flag("--autoplay", run.autoplay, "Let the autoplayer play: it steers, shoots and takes the screens' way without ads");
    cmd.add_flag("--autoplay-ads", run.autoplayAds, "The autoplayer takes the rewarded ads (revive, extra turn, bonus, gift)");
    cmd.add_flag("--autoplay-centre", run.autoplayCentre, "The autoplayer holds the centre of the road and never steers");
}

// The simulation's own: when to stop and what to write.
void AddRunOptions(CLI::App& cmd, RunOptions& run, std::string& size, std::vector<std::string>& seeds) {
    AddHeadlessOptions(cmd, run, size, seeds);
    cmd.add_option("--frames", run.frames, "Stop after this many frames (0: build the level and stop)")
        ->check(kWholeFromZero)
        ->option_text("F");
    cmd.add_option("--seconds", run.seconds, "Stop after this much game time (at most a day)")->check(kRunSeconds)->option_text("S");
    cmd.add_option("--report", run.report, "Write the run report as JSON to PATH, or - for standard output")->option_text("PATH|-");
    cmd.add_option("--dump-world", run.dumpWorld, "Write the scene as JSON when the run ends to PATH, or - for standard output")
        ->option_text("PATH|-");
    cmd.add_flag("--hash", run.hash, "Put a digest of the world at the end (every placement and the run state) in the report");
    AddAutoplayOptions(cmd, run);
    cmd.add_option("--until", run.until,
                   "Stop at a moment of the run: finish (the finish line), win (the finish phase ended), quit (play on "
                   "through level ends until the pause menu's Quit)")
        ->check(CLI::IsMember({"finish", "win", "quit"}))
        ->option_text("finish|win|quit");
    cmd.add_option("--campaign", run.campaign,
                   "Play this many levels in one run through the game's flow, spending gold on upgrades between them")
        ->check(kPositiveWhole)
        ->check(CLI::Range(1, kMaxCampaign))
        ->option_text("K");
}

// One line naming the argument and what is wrong with it.
bool Fail(CommandLine& cl, const std::string& message) {
    std::cerr << "trailshot: " << message << "\n";
    // main leaves with any code from 0 up before it starts a command, so setting the code is
    // enough to stop the run. Returning false lets a check end with "return Fail(...)".
    cl.exitCode = 2;
    return false;
}

// The error_code overloads keep a failed file query from throwing. The folder test comes first to
// give its own message, and opening the file shows whether it can be read, which the queries
// before it do not tell.
bool CheckReadableFile(CommandLine& cl, const char* option, const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return Fail(cl, fmt::format("{} {}: is a folder, not a file", option, path.string()));
    if (!std::filesystem::is_regular_file(path, ec)) return Fail(cl, fmt::format("{} {}: no such file", option, path.string()));
    std::ifstream in(path);
    if (!in) return Fail(cl, fmt::format("{} {}: cannot be read", option, path.string()));
    return true;
}

// KEY=VALUE pairs; the value may be empty or hold further '=' signs.
bool ParseSeeds(CommandLine& cl, const std::vector<std::string>& seeds) {
    for (const std::string& seed : seeds) {
        const auto eq = seed.find('=');
        // Without the test for 0, "=5" would be stored under an empty key.
        if (eq == std::string::npos || eq == 0) return Fail(cl, fmt::format("--set {}: expected KEY=VALUE", seed));
        // Splits at the first '='. For "LvBullet=5" eq is 8, so the key is the first 8 characters
        // and the value is "5".
        cl.run.seeds.emplace_back(seed.substr(0, eq), seed.substr(eq + 1));
    }
    return true;
}

// `toolStore`: without --data-dir the run keeps its settings in memory.
bool CheckRun(CommandLine& cl, const std::string& size, const std::vector<std::string>& seeds, bool toolStore,
              const CLI::App& cmd) {
    // Stops at the first problem, so a bad command line prints one message. cl.command and cl.run
    // must be set before the call, and some steps below change run for the steps after them.
    RunOptions& run = cl.run;
    if (!ParseSeeds(cl, seeds)) return false;
    // count tells whether the option was typed, which the value cannot: "--scale 1" without --edit
    // is refused although 1 is the default.
    if (cmd.count("--scale") > 0 && !run.edit && cl.command != Command::Export)
        return Fail(cl, "--scale stretches the edit-mode build: give --edit with it");
    if (run.levelFile && !CheckReadableFile(cl, "--level-file", *run.levelFile)) return false;
    if (run.inputScript && !CheckReadableFile(cl, "--input", *run.inputScript)) return false;
    if (run.adSettings && !CheckReadableFile(cl, "--ad-settings", *run.adSettings)) return false;
    if (run.remoteConfig && !CheckReadableFile(cl, "--remote-config", *run.remoteConfig)) return false;
    if (run.assetsDir) {
        std::error_code ec;
        if (!std::filesystem::is_directory(*run.assetsDir, ec))
            return Fail(cl, fmt::format("--assets {}: no such folder", run.assetsDir->string()));
    }
    if (run.assetsDir) {
        std::error_code ec;
        // Tested after the folder itself, so a mistyped path and a folder with other contents get
        // different messages.
        if (!std::filesystem::is_directory(*run.assetsDir / "Map", ec))
            return Fail(cl, fmt::format("--assets {}: holds no Map/ folder of level files", run.assetsDir->string()));
    }
    if (run.level && run.levelFile) return Fail(cl, "--level and --level-file cannot be used together");
    // Has to come before the tests below. It makes "--autoplay-ads" clash with --input just as
    // --autoplay does, and lets it stand in for --autoplay in a campaign.
    if (run.autoplayAds || run.autoplayCentre) run.autoplay = true;
    if (run.autoplay && run.inputScript) return Fail(cl, "--autoplay and --input cannot be used together: both would move the finger");
    if (run.campaign) {
        // A campaign plays the saved levels one after the other with the autoplayer's finger.
        if (!run.autoplay) return Fail(cl, "--campaign is played by the autoplayer: give --autoplay with it");
        if (run.levelFile) return Fail(cl, "--campaign plays the shipped levels: --level-file cannot be used with it");
        if (run.level)
            return Fail(cl, "--campaign starts at the saved level: give --set IndexLv=N --set LvCurrent=N instead of --level");
        if (!run.until.empty()) return Fail(cl, "--campaign plays whole levels: --until cannot be used with it");
    }
    // A level number names a level file; one that is not there is refused rather than quietly
    // replaced by level 1.
    if (run.level) {
        // Searches with the folder from --assets, or with an empty path when none was given. Level
        // 12 is looked up as Map/Lv12 with the ending .json.
        const engine::Resources resources = engine::Resources::WithDefaultRoots(run.assetsDir.value_or(std::filesystem::path{}));
        const std::string name = fmt::format("Map/Lv{}", *run.level);
        std::string error;
        if (!resources.Find(name, ".json", &error)) return Fail(cl, fmt::format("--level {}: {}", *run.level, error));
    }
    // Found out now, a missing folder costs nothing; found out at the end, it would cost the whole
    // session. A bare file name has an empty parent and means the current folder, so it passes.
    if (run.record) {
        const std::filesystem::path folder = run.record->parent_path();
        std::error_code ec;
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
            return Fail(cl, fmt::format("--record {}: the folder {} does not exist", run.record->string(), folder.string()));
    }
    // Both options fill run.report, so the message has to name the one this command offers.
    const char* reportOption = toolStore ? "--report" : "--session-report";  // the window's is the session's
    for (const auto& [option, path] : {std::pair{reportOption, run.report}, std::pair{"--dump-world", run.dumpWorld}}) {
        // "-" stands for standard output and has no folder to check.
        if (!path || *path == "-") continue;
        const std::filesystem::path folder = std::filesystem::path(*path).parent_path();
        std::error_code ec;
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
            return Fail(cl, fmt::format("{} {}: the folder {} does not exist", option, *path, folder.string()));
    }
    if (!size.empty()) {
        int w = 0, h = 0;
        char x = 0;
        std::istringstream in(size);
        // "720x1280" reads 720, x and 1280 and reaches the end of the text. "720x" fails at the
        // third read, and "720x1280p" leaves a character behind, so eof is false. Sides of 16 and
        // 8192 are still accepted.
        if (!(in >> w >> x >> h) || (x != 'x' && x != 'X') || w < 16 || h < 16 || w > 8192 || h > 8192 || !in.eof())
            return Fail(cl, fmt::format("--size {}: expected WxH such as 720x1280", size));
        run.screenWidth = w;
        run.screenHeight = h;
    }
    if (run.dataDir && run.dataDir->empty()) return Fail(cl, "--data-dir needs a folder");
    // A tool run leaves dataDir unset here, so it does not pick up the player's own settings
    // folder.
    if (!run.dataDir && !toolStore) run.dataDir = DefaultDataDir();
    return true;
}

}  // namespace

CommandLine ParseCommandLine(int argc, char** argv) {
    CommandLine cl;
    CLI::App app{"Trailshot: a runner-shooter. Without a command it opens the game window."};
    app.set_help_all_flag("--help-all", "Help for every command");
    app.set_version_flag("--version", "trailshot " TRAILSHOT_VERSION);
    // The window and each headless command get separate variables, so what was typed for one
    // cannot show up in another. They are declared before parse because CLI11 writes into them.
    std::string playSize, simSize;
    std::vector<std::string> playSeeds, simSeeds, shotSeeds, benchSeeds, exportSeeds;
    AddLevelOptions(app, cl.run, playSeeds);
    app.add_flag("--autoplay", cl.run.autoplay, "Start with the autoplayer playing (F5 hands the finger over and back)");
    app.add_option("--record", cl.run.record,
                   "Write this session's input to FILE as a script a headless run replays")
        ->option_text("FILE.json");
    // Optional, so that "--seed 0" can be told from no seed at all; seedGiven is set further down
    // from that difference.
    std::optional<std::uint64_t> playSeed;
    app.add_option("--seed", playSeed, "Seed of the session's random numbers (default: drawn at launch; --record prints it)")
        ->check(kSeed)
        ->option_text("K");
    app.add_option("--session-report", cl.run.report,
                   "When the window closes, write the session's run report (the fields of sim's report) to PATH")
        ->option_text("FILE.json");
    app.add_option("--input", cl.run.inputScript,
                   "Play this input script in the window (positions on the 720x1280 screen of sim, scaled to the window)")
        ->option_text("SCRIPT.json");

    CLI::App* sim = app.add_subcommand("sim", "Run the game headless on the virtual clock and report what happened");
    // Starts from the defaults and replaces cl.run as a whole when sim is chosen. An option typed
    // before the word sim belongs to the window's set and does not reach the run.
    RunOptions simRun;
    AddRunOptions(*sim, simRun, simSize, simSeeds);

    CLI::App* shot = app.add_subcommand("shot", "Run headless to a moment and write the rendered frame as PNG");
    RunOptions shotRun;
    std::string shotSize;
    AddHeadlessOptions(*shot, shotRun, shotSize, shotSeeds);
    // 0 is allowed here, unlike for the options checked with kPositiveNumber.
    shot->add_option("--at", shotRun.at, "Game seconds to run before the picture is taken")
        ->required()
        ->check(CLI::NonNegativeNumber)
        ->option_text("S");
    shot->add_option("--out", shotRun.out, "PNG file to write (its name must end in .png)")->required()->option_text("FILE.png");

    CLI::App* bench = app.add_subcommand("bench-render", "Play a level with a first touch, render every frame offscreen and print frame times");
    RunOptions benchRun;
    std::string benchSize;
    AddHeadlessOptions(*bench, benchRun, benchSize, benchSeeds);
    bench->add_option("--seconds", benchRun.seconds, "Game seconds to play (default 20)")->check(kPositiveNumber)->option_text("S");

    CLI::App* exporter = app.add_subcommand(
        "export", "Build a level (stretched by --scale with the edit-mode builder) and write it back as a level file");
    RunOptions exportRun;
    std::string exportSize;
    AddHeadlessOptions(*exporter, exportRun, exportSize, exportSeeds);
    exporter->add_option("--out", exportRun.out, "Level file to write")->required()->option_text("FILE.json");

    CLI::App* lint = app.add_subcommand("lint", "Check level files and print every problem as file: array[index]: problem");
    lint->add_option("files", cl.lintFiles, "Level files")->required()->option_text("FILE.json ...");

    app.footer("In the window: drag (or hold the arrow keys or A/D) to steer, Escape pauses, F11 fullscreen, F3 frame rate, F5 autoplay.\n"
               "Run 'trailshot COMMAND --help' for the options of one command.");
    try {
        // CLI11 reports help and version requests as exceptions too. They derive from ParseError,
        // so their handlers must stand before its handler, or asking for help would end in Fail
        // with code 2. app.exit prints the text and gives the code to leave with.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        cl.exitCode = app.exit(e);
        return cl;
    } catch (const CLI::CallForAllHelp& e) {
        cl.exitCode = app.exit(e);
        return cl;
    } catch (const CLI::CallForVersion& e) {
        cl.exitCode = app.exit(e);
        return cl;
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        // Cut at the first line break to keep the promise of one line per error.
        if (const auto nl = what.find('\n'); nl != std::string::npos) what.resize(nl);
        Fail(cl, what);
        return cl;
    }

    // A subcommand converts to true when it was on the command line. In each branch the command is
    // set before CheckRun, which reads it.
    if (*sim) {
        cl.command = Command::Sim;
        cl.run = simRun;
        // The result can be ignored because a failure is already recorded in cl.exitCode.
        CheckRun(cl, simSize, simSeeds, true, *sim);
    } else if (*shot) {
        cl.command = Command::Shot;
        cl.run = shotRun;
        // The ending is tested after CheckRun has passed, so a second message is not printed on
        // top of the first. The comparison is exact: "a.PNG" is refused.
        if (CheckRun(cl, shotSize, shotSeeds, true, *shot) && cl.run.out.extension() != ".png")
            Fail(cl, fmt::format("--out {}: a screenshot is a PNG file; give a name ending in .png", cl.run.out.string()));
    } else if (*bench) {
        cl.command = Command::BenchRender;
        cl.run = benchRun;
        CheckRun(cl, benchSize, benchSeeds, true, *bench);
    } else if (*exporter) {
        cl.command = Command::Export;
        cl.run = exportRun;
        // Set after the copy, which would overwrite it.
        cl.run.edit = true;  // with scale 1 the edit-mode build is the normal build
        CheckRun(cl, exportSize, exportSeeds, true, *exporter);
    } else if (*lint) {
        // The file names are already in cl.lintFiles and there are no run options to check.
        cl.command = Command::Lint;
    } else {
        cl.command = Command::Play;
        if (playSeed) {
            // Without --seed the default stays in place and seedGiven is left alone, so the window
            // can tell that a seed has to be drawn.
            cl.run.seed = *playSeed;
            cl.run.seedGiven = true;
        }
        // No copy is needed, as the app's options were written into cl.run directly. Passing false
        // selects the player's data folder and the name --session-report in messages.
        CheckRun(cl, playSize, playSeeds, false, app);
    }
    return cl;
}

}  // namespace trailshot
