// Runs the real trailshot binary the way scripts do and checks exit codes and the report.

#include "tests/app/trailshot_command.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <vector>
#include <string>

namespace {

using trailshot::testing::CommandRun;
using trailshot::testing::Trailshot;

// Tests on this fixture get a temporary folder of their own, because GoogleTest constructs a new
// fixture object for every TEST_F. The binary runs as a separate process, so results come back
// through its exit code, its standard output or files written under dir.
struct SimCli : ::testing::Test {
    testsupport::TempDir temp;
    // Must stay below temp: members are initialised in declaration order, and this one reads
    // temp.Path().
    const std::filesystem::path dir = temp.Path();
    // Returns option text to append to a command line, not a bare path. Two runs in the same test
    // that both append it share one store, which is how a test checks what is kept between
    // processes.
    std::string DataDir() const { return "--data-dir " + (dir / "data").string(); }
};

// The run gives no --dt, so the default step is checked as well: 600 frames in 10 simulated
// seconds is 1/60 second a frame.
TEST_F(SimCli, ReportsFramesAndTimeOnStandardOutput) {
    const CommandRun run = Trailshot("sim --frames 600 --report - " + DataDir());
    ASSERT_EQ(run.exitCode, 0);
    // With the last argument false, a parse failure gives a discarded value instead of throwing.
    // The is_object() assertion then fails and prints the raw output.
    const auto report = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << run.out;
    EXPECT_EQ(report["frames"], 600);
    EXPECT_NEAR(report["sim_seconds"].get<double>(), 10.0, 1e-6);
    EXPECT_TRUE(report["wall_seconds"].is_number());
    EXPECT_EQ(report["outcome"], "timeout");
}

// The frame count follows from the two options: 2 seconds divided by 0.05 a step is 40 frames.
TEST_F(SimCli, SecondsAndStepGiveTheFrameCountAndTheReportGoesToAFile) {
    const auto path = dir / "report.json";
    const CommandRun run = Trailshot("sim --seconds 2 --dt 0.05 --report " + path.string() + " " + DataDir());
    ASSERT_EQ(run.exitCode, 0);
    std::ifstream in(path);
    const auto report = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["frames"], 40);
}

TEST_F(SimCli, DumpsTheWorldAsJson) {
    const auto path = dir / "world.json";
    const CommandRun run = Trailshot("sim --frames 3 --dump-world " + path.string() + " " + DataDir());
    ASSERT_EQ(run.exitCode, 0);
    std::ifstream in(path);
    const auto dump = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(dump.is_object());
    EXPECT_TRUE(dump["objects"].is_array());
    EXPECT_TRUE(dump["scene"].is_string());
}

// A file that is missing, empty or malformed gives a discarded value and no exception, so callers
// assert is_object() or is_array() before they rely on the content.
nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

// The README's paragraph on --dump-world names every field in backticks; scripts rely on them.
std::set<std::string> ReadmeDumpFields() {
    // Two loops collect the paragraph: the first stops at its opening line, the second joins the
    // following lines up to a blank one. If no line opens that way, the result is an empty set and
    // the caller's comparison fails.
    std::ifstream in(std::string(TRAILSHOT_SOURCE_DIR) + "/README.md");
    std::string line, paragraph;
    // The emptiness test has to come before getline. The other way round, the line after the
    // opening one would be read and lost before the loop ended.
    while (paragraph.empty() && std::getline(in, line))
        if (line.starts_with("`--dump-world")) paragraph = line;
    while (std::getline(in, line) && !line.empty()) paragraph += " " + line;
    std::set<std::string> fields;
    // Only lower-case letters and underscores may stand between the backticks, so
    // `active_in_hierarchy` is taken while an option such as `--dump-world`, with its dashes, is
    // not. The regex needs a name because the iterator keeps a pointer to it.
    const std::regex quoted("`([a-z_]+)`");
    for (std::sregex_iterator it(paragraph.begin(), paragraph.end(), quoted), end; it != end; ++it) fields.insert((*it)[1]);
    return fields;
}

bool IsVector3(const nlohmann::json& v) {
    // The size is tested before the elements, since indexing a const array past its end is
    // undefined.
    return v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number();
}

// Every field the README promises is in the dump, with its kind, on every object (a rename or a
// dropped field fails here); the README in turn names every field checked here.
TEST_F(SimCli, TheDumpHasEveryFieldTheReadmePromises) {
    using Check = bool (*)(const nlohmann::json&);
    // The lambdas capture nothing, so they convert to the plain function pointer type and can sit
    // beside IsVector3. A layer may be a string or an integer; for children only the array itself
    // is checked here, as visit goes through its elements.
    const std::map<std::string, Check> objectFields = {
        {"name", [](const nlohmann::json& v) { return v.is_string(); }},
        {"path", [](const nlohmann::json& v) { return v.is_string(); }},
        {"tag", [](const nlohmann::json& v) { return v.is_string(); }},
        {"layer", [](const nlohmann::json& v) { return v.is_string() || v.is_number_integer(); }},
        {"active", [](const nlohmann::json& v) { return v.is_boolean(); }},
        {"active_in_hierarchy", [](const nlohmann::json& v) { return v.is_boolean(); }},
        {"position", IsVector3},
        {"euler", IsVector3},
        {"scale", IsVector3},
        {"components",
         [](const nlohmann::json& v) {
             // all_of is true for an empty array, so an object without components passes.
             return v.is_array() && std::all_of(v.begin(), v.end(), [](const nlohmann::json& c) { return c.is_string(); });
         }},
        {"children", [](const nlohmann::json& v) { return v.is_array(); }},
    };
    const std::set<std::string> optional = {"fields"};       // only on objects with game values
    const std::set<std::string> rootOnly = {"persistent"};   // a bool on each root
    const std::set<std::string> topLevel = {"scene", "objects"};

    // The union of the three sets and the keys of objectFields. Comparing it for equality catches
    // both a field the README leaves out and one it names that is not listed here, so a new dump
    // field has to be added in both places.
    std::set<std::string> known = optional;
    known.insert(rootOnly.begin(), rootOnly.end());
    known.insert(topLevel.begin(), topLevel.end());
    for (const auto& [field, check] : objectFields) known.insert(field);
    EXPECT_EQ(ReadmeDumpFields(), known) << "the README's --dump-world paragraph and this test name the same fields";

    const auto path = dir / "world.json";
    ASSERT_EQ(Trailshot("sim --level 10 --frames 0 --dump-world " + path.string() + " " + DataDir()).exitCode, 0);
    const nlohmann::json dump = ReadJson(path);
    ASSERT_TRUE(dump.is_object());
    EXPECT_TRUE(dump["scene"].is_string());
    ASSERT_TRUE(dump["objects"].is_array());
    ASSERT_FALSE(dump["objects"].empty());

    int objects = 0, withFields = 0;
    // A std::function, because the lambda calls itself for the children and needs a name it can
    // capture. It returns void, as ASSERT_TRUE requires; a failed assertion leaves only the
    // current call, so that object's children are skipped while its siblings are still visited.
    std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& o) {
        ++objects;
        const std::string where = o.value("path", std::string("?"));
        for (const auto& [field, check] : objectFields) {
            // Has to be an assertion: the next line indexes a const object, which is undefined for
            // a key that isn't there.
            ASSERT_TRUE(o.contains(field)) << where << " has no \"" << field << "\"";
            EXPECT_TRUE(check(o[field])) << where << ": \"" << field << "\" is " << o[field].dump();
        }
        if (o.contains("fields")) {
            ++withFields;
            EXPECT_TRUE(o["fields"].is_object()) << where;
        }
        for (const auto& child : o["children"]) visit(child);
    };
    for (const auto& root : dump["objects"]) {
        // Checked here and not in visit, because the flag is expected on roots and not on their
        // descendants.
        EXPECT_TRUE(root.contains("persistent") && root["persistent"].is_boolean()) << root.value("path", "?");
        visit(root);
    }
    // A lower bound, so that the checks above can't pass merely because the dump held next to
    // nothing.
    EXPECT_GT(objects, 100) << "the whole level is dumped";
    EXPECT_GT(withFields, 0) << "the game's components show their values";
}

// Every object of a dump by its path.
void IndexByPath(const nlohmann::json& object, std::map<std::string, const nlohmann::json*>& out) {
    // Stores a pointer into the parsed document, which must therefore outlive the map and stay
    // unmodified. If two objects share a path, the one visited later replaces the earlier.
    out[object["path"].get<std::string>()] = &object;
    for (const auto& child : object["children"]) IndexByPath(child, out);
}

// --frames 0 inspects the level as built, and the dump says what every element got.
TEST_F(SimCli, FramesZeroBuildsAndDumpsTheLevelsValues) {
    const auto dumpPath = dir / "world.json";
    const CommandRun run = Trailshot("sim --level 10 --frames 0 --report - --dump-world " + dumpPath.string());
    ASSERT_EQ(run.exitCode, 0);
    const auto report = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << run.out;
    EXPECT_EQ(report["frames"], 0);
    EXPECT_EQ(report["sim_seconds"], 0.0);
    // The report gives the level asked for and the level built separately; here they agree, so
    // fallback is false.
    EXPECT_EQ(report["level"]["requested"], "Map/Lv10");
    EXPECT_EQ(report["level"]["built"], "Map/Lv10");
    EXPECT_EQ(report["level"]["fallback"], false);
    for (const char* key : {"powerInfo", "indexBullet", "bulletInfo", "goldInGame", "metters", "isPlay"})
        EXPECT_TRUE(report["run"].contains(key)) << key;
    EXPECT_EQ(report["run"]["powerInfo"], 100);
    EXPECT_GT(report["run"]["metters"].get<double>(), 100);
    EXPECT_EQ(report["run"]["isPlay"], false);

    const auto dump = ReadJson(dumpPath);
    std::map<std::string, const nlohmann::json*> byPath;
    // The index is filled from all roots before any reference is looked up, because an object may
    // refer to one that comes later in the dump.
    for (const auto& root : dump["objects"]) IndexByPath(root, byPath);
    std::map<std::string, int> kinds;
    for (const auto& [path, object] : byPath) {
        if (!object->contains("fields")) continue;
        for (const auto& [kind, fields] : (*object)["fields"].items()) {
            // Counts how many indexed objects carry each kind of component, for the presence check
            // at the end of the test.
            ++kinds[kind];
            // Every reference names an object of the dump.
            for (const char* ref : {"couple", "gunCouple", "target"}) {
                // The reference keys exist on some kinds only, and a value that isn't a string is
                // passed over, so just the references that hold a path are looked up.
                if (fields.contains(ref) && fields[ref].is_string()) {
                    EXPECT_TRUE(byPath.count(fields[ref].get<std::string>())) << path << " " << ref << " " << fields[ref];
                }
            }
        }
        const auto& fields = (*object)["fields"];
        if (fields.contains("GunBarrier2")) {
            EXPECT_EQ(fields["GunBarrier2"]["magazines"].size(), 2u) << "Lv10's revolver is served by two magazines";
            for (const auto& m : fields["GunBarrier2"]["magazines"]) EXPECT_TRUE(byPath.count(m.get<std::string>()));
        }
        if (fields.contains("Tower")) {
            EXPECT_EQ(fields["Tower"]["countTurn"], 2);
        }
        if (fields.contains("Turntable")) {
            EXPECT_EQ(fields["Turntable"]["isBullet"], true);
        }
    }
    // Indexing the map adds a missing kind with a count of 0, so an absent kind fails the
    // comparison and is named in the message.
    for (const char* kind : {"PowerPort", "Saw", "Turntable", "Bulkhead", "Glass", "Square", "Boss", "GunBarrier1",
                             "MagazineGun", "GunBarrier2", "Tower", "MngLogic", "LevelBuilder", "Player"})
        EXPECT_GT(kinds[kind], 0) << kind;
}

TEST_F(SimCli, ALevelThatCannotBeReadReportsTheFallback) {
    // --level refuses a number with no file, so the missing level comes from the saved progress.
    const CommandRun run = Trailshot("sim --set IndexLv=42 --frames 0 --report -");
    // Falling back still exits with 0, so a script has to read the fallback field to notice that
    // another level was built.
    ASSERT_EQ(run.exitCode, 0);
    const auto report = nlohmann::json::parse(run.out, nullptr, false);
    EXPECT_EQ(report["level"]["requested"], "Map/Lv42");
    EXPECT_EQ(report["level"]["built"], "Map/Lv1");
    EXPECT_EQ(report["level"]["fallback"], true);
}

// Tools run on a fresh store in memory unless told where the store is; --set seeds keys.
TEST_F(SimCli, ToolsLeaveThePlayersStoreAloneAndSeedKeysWithSet) {
    // Only a path: the folder isn't created here, so anything found under it later was written by
    // the binary.
    const auto home = dir / "home";
    // The trailing space separates the assignment from the command it is put in front of.
    const std::string env = "XDG_DATA_HOME=" + home.string() + " ";
    // Doesn't check the exit code. A failed run whose output isn't JSON gives a discarded value.
    const auto run = [&](const std::string& args) {
        const CommandRun r = Trailshot("sim --level 1 --until finish --report - " + args);
        return nlohmann::json::parse(r.out, nullptr, false);
    };
    // Given the redirected data home but no --data-dir, which is the combination the next check
    // depends on.
    ASSERT_EQ(Trailshot("sim --level 1 --until finish", {.prefix = env}).exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(home / "trailshot")) << "nothing written to the player's data folder";

    // The quotes keep "2 0 3" together as one argument, since the value contains spaces.
    const auto seeded = run("--frames 0 --set LvBullet=5 --set LvPower=10 --set Gold=70 --set \"IndexTower=2 0 3\" --dump-world " +
                            (dir / "w.json").string());
    EXPECT_EQ(seeded["run"]["bulletInfo"], 5);
    EXPECT_EQ(seeded["gold"]["saved"], 70);
    EXPECT_EQ(seeded["run"]["powerInfo"], 200);
    const std::string dump = ReadJson(dir / "w.json").dump();
    EXPECT_NE(dump.find("Tower_3 (Clone)"), std::string::npos) << "the last castle of the history";

    // The report is ignored; this run is there to leave Gold=70 in the store. The next process
    // gets the same folder without --set, so the 70 it reports can only have come from disk.
    run("--set Gold=70 " + DataDir());
    const CommandRun again = Trailshot("sim --frames 1 --report - " + DataDir());
    EXPECT_EQ(nlohmann::json::parse(again.out, nullptr, false)["gold"]["saved"], 70) << "--data-dir keeps the store";
    // With neither option the gold is back at 0, which shows that the kept store isn't picked up
    // unasked.
    EXPECT_EQ(nlohmann::json::parse(Trailshot("sim --frames 1 --report -").out, nullptr, false)["gold"]["saved"], 0);
}

// The stretched copy of a level in one command: it lints clean and plays to its first gun.
TEST_F(SimCli, ExportWritesAStretchedLevelThatLintsAndPlays) {
    const auto out = dir / "Lv4x.json";
    ASSERT_EQ(Trailshot("export --level 4 --scale 1.5 --out " + out.string()).exitCode, 0);
    const CommandRun lint = Trailshot("lint " + out.string());
    EXPECT_EQ(lint.exitCode, 0) << lint.out;
    std::ifstream in(out);
    // ordered_json keeps the keys in file order. Plain json would sort them by name, and the
    // checks on the first and last key would then say nothing about the file.
    const auto level = nlohmann::ordered_json::parse(in, nullptr, false);
    ASSERT_TRUE(level.is_object());
    std::vector<std::string> keys;
    for (const auto& [key, value] : level.items()) keys.push_back(key);
    EXPECT_EQ(keys.front(), "map");
    EXPECT_EQ(keys.back(), "water");
    // The gun expected at 92 in the unstretched level has to land at 92 * 1.5 = 138.
    EXPECT_EQ(level["gunBarrier1"][0]["pos"]["z"], 92 * 1.5) << "stretched along the track";

    const CommandRun play = Trailshot("sim --level-file " + out.string() + " --until finish --seconds 30 --report -");
    const auto report = nlohmann::json::parse(play.out, nullptr, false);
    EXPECT_EQ(report["errors"], 0);
    EXPECT_EQ(report["level"]["fallback"], false);
    // The runner reaches the stretched gun and feeds it (guns are passed now, so it may run on).
    EXPECT_TRUE(report["guns"]["pistols"][0]["locked"]) << "the first gun was reached";
    EXPECT_GT(report["guns"]["pistols"][0]["filled"].get<int>(), 0) << "and fed";
}

TEST_F(SimCli, EditModeStretchesTheBuild) {
    const auto plain = dir / "plain.json";
    const auto edit = dir / "edit.json";
    ASSERT_EQ(Trailshot("sim --level 1 --frames 0 --dump-world " + plain.string()).exitCode, 0);
    const CommandRun run = Trailshot("sim --level 1 --frames 0 --edit --scale 2 --report - --dump-world " + edit.string());
    ASSERT_EQ(run.exitCode, 0);
    const auto report = nlohmann::json::parse(run.out, nullptr, false);
    EXPECT_EQ(report["level"]["edit"], true);
    EXPECT_EQ(report["level"]["scale"], 2.0);
    // Searches the root objects only and returns null when none is called Finish, which the
    // is_array() assertion below turns into a failure.
    auto finish = [](const nlohmann::json& dump) {
        for (const auto& o : dump["objects"])
            if (o["name"] == "Finish") return o["position"];
        return nlohmann::json();
    };
    const auto a = finish(ReadJson(plain));
    const auto b = finish(ReadJson(edit));
    ASSERT_TRUE(a.is_array() && b.is_array());
    // With a scale of 2 both x and z double, so a finish at z = 100 would move to 200. The height,
    // element 1, is not compared.
    EXPECT_NEAR(b[0].get<double>(), 2 * a[0].get<double>(), 1e-3);
    EXPECT_NEAR(b[2].get<double>(), 2 * a[2].get<double>(), 1e-3);
}

TEST_F(SimCli, BadArgumentsAndUnreadableFilesExitWithTwo) {
    {
        // The inner block closes the stream, so the script is fully on disk before a command reads
        // it. It is valid JSON, which means the refusal has to come from its content and not from
        // the parser.
        std::ofstream bad(dir / "bad-input.json");
        bad << R"([{"t": 0.5, "type": "jump"}])";
    }
    // Each entry is a complete command line. The seed 18446744073709551616 is 2^64, one more than
    // the largest 64-bit unsigned value, and 1e308 is finite but far beyond any run that could
    // end.
    const std::string cases[] = {
        "sim --frames -1",
        "sim --scale 2",
        "sim --set LvBullet",
        "sim --set LvBullet=many",
        "export --level 1",
        "sim --frames many",
        "sim --dt -1",
        "sim --level 0",
        "sim --no-such-flag",
        "sim --input " + (dir / "missing.json").string(),
        "sim --input " + (dir / "bad-input.json").string(),
        "sim --level-file " + (dir / "missing-level.json").string(),
        "sim --assets " + (dir / "no-such-folder").string(),
        "sim --size 12",
        "sim --until tomorrow",
        "shot --at 1 --out " + (dir / "picture.jpg").string(),
        "shot --at 1 --out " + (dir / "picture").string(),
        // Runs that would never end, seeds that are not 64-bit unsigned, levels with no file,
        // outputs and inputs that are not what they claim.
        "sim --seconds inf",
        "sim --seconds 1e308",
        "sim --seed -1",
        "sim --seed 18446744073709551616",
        "sim --seed 1e23",
        "sim --level 11",
        "sim --level 1000000",
        "sim --report " + (dir / "no-such-folder" / "report.json").string(),
        "sim --dump-world " + (dir / "no-such-folder" / "world.json").string(),
        "sim --assets " + dir.string(),
        "sim --level-file " + dir.string(),
    };
    for (const std::string& args : cases) {
        SCOPED_TRACE(args);
        // Expects exactly 2, so a crash or some other failure code doesn't count as a refusal.
        EXPECT_EQ(Trailshot(args + " " + DataDir()).exitCode, 2);
    }
}

// Each command's help lists its own options, in plain words, and the window's lists no
// simulation options (it plays input scripts, though); --version names the program.
TEST(Cli, HelpShowsEachCommandsOwnOptionsAndVersionExists) {
    const CommandRun window = Trailshot("--help");
    ASSERT_EQ(window.exitCode, 0);
    EXPECT_NE(window.out.find("--level N"), std::string::npos) << window.out;
    EXPECT_NE(window.out.find("--input SCRIPT.json"), std::string::npos) << window.out;
    for (const char* simOnly : {"--frames", "--report", "--dump-world", "--dt", "--until"})
        EXPECT_EQ(window.out.find(simOnly), std::string::npos) << simOnly << " in the window's help";
    EXPECT_NE(window.out.find("Escape"), std::string::npos) << "the window's keys are listed";

    const CommandRun sim = Trailshot("sim --help");
    ASSERT_EQ(sim.exitCode, 0);
    for (const char* own : {"--frames F", "--report PATH|-", "--dump-world PATH|-", "--dt S", "--input SCRIPT.json"})
        EXPECT_NE(sim.out.find(own), std::string::npos) << own;
    // FLOAT is the sort of type name a command-line parser prints by itself, so finding it would
    // mean an option has lost its own placeholder.
    EXPECT_EQ(sim.out.find("FLOAT"), std::string::npos) << "no parser type names: " << sim.out;

    const CommandRun shot = Trailshot("shot --help");
    ASSERT_EQ(shot.exitCode, 0);
    EXPECT_NE(shot.out.find("--out FILE.png"), std::string::npos);
    EXPECT_EQ(shot.out.find("--report"), std::string::npos) << "a shot writes no report";

    const CommandRun version = Trailshot("--version");
    EXPECT_EQ(version.exitCode, 0);
    // rfind with position 0 can match only at the start, so this tests that the output begins with
    // the program's name.
    EXPECT_EQ(version.out.rfind("trailshot ", 0), 0u) << version.out;
}

// The window game without a display says so and exits at once instead of running unseen.
TEST(Cli, TheWindowGameWithoutADisplaySaysSo) {
    // Unsetting the three variables hides any display of the machine running the test. timeout
    // ends a game that starts anyway, with status 124 instead of the expected 1, and 2>&1 is
    // needed because popen captures standard output alone.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 " +
                                std::string(TRAILSHOT_BINARY_DIR) + "/app/trailshot --data-dir " +
                                (std::filesystem::temp_directory_path() / "trailshot-no-display").string() + " 2>&1";
    CommandRun run;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
    // pclose waits for the process and returns a wait status, not an exit code, so it has to be
    // unpacked. A process ended by a signal has no exit code and counts as -1, which fails the
    // check.
    const int status = pclose(pipe);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << run.out;
    EXPECT_NE(run.out.find("no display"), std::string::npos) << run.out;
}

// The README's second example runs as written, on the input script shipped beside it.
TEST_F(SimCli, TheReadmesScriptedExampleRuns) {
    // Read from the source tree and not from a copy, so a change to the shipped script is tested
    // too.
    const std::string script = std::string(TRAILSHOT_SOURCE_DIR) + "/examples/run.json";
    const auto out = dir / "out.json";
    const CommandRun run = Trailshot("sim --level 3 --seconds 30 --input " + script + " --report " + out.string() + " " + DataDir());
    ASSERT_EQ(run.exitCode, 0);
    std::ifstream in(out);
    const auto report = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(report.is_object());
    // The exit code alone isn't enough here: errors during the run are counted in the report, and
    // the example has to finish with none.
    EXPECT_EQ(report["errors"], 0);
}

}  // namespace
