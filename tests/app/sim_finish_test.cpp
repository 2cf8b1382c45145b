// The finish phase played from input scripts through the real trailshot binary: presses of screen
// buttons by path, entries that wait for a screen, --until win and the report's finish section.

#include "tests/app/trailshot_command.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using trailshot::testing::CommandRun;
using trailshot::testing::Trailshot;

// Scripts are built as JSON, written to a temporary directory and fed to the binary, and the tests
// check either the report or the refusal. FinishScript carries a run from the first touch to the
// shooting screen, with as many taps as asked for. Sim covers the runs that must succeed, since it
// expects exit code 0; tests of rejected scripts call Trailshot directly and look for exit code 2.
// Runs within one test share a data folder, which is how a second run can meet what the first one
// saved.
class SimFinish : public ::testing::Test {
protected:

    std::string Script(const nlohmann::json& entries) {
        const auto path = dir / "script.json";
        // Each call overwrites the same file, so a script has to be used before the next one is
        // written.
        std::ofstream(path) << entries.dump();
        return path.string();
    }
    // Holds the finger down to the finish, lets go, presses Select, then taps `taps` times at
    // (x, y) once the shooting screen is up.
    nlohmann::json FinishScript(int taps, float x = 360, float y = 820) {
        nlohmann::json e = nlohmann::json::array();
        e.push_back({{"t", 0.1}, {"type", "down"}, {"x", 360}, {"y", 640}});
        e.push_back({{"after", "selectWeapon"}, {"t", 0.3}, {"type", "up"}, {"x", 360}, {"y", 640}});
        e.push_back({{"after", "selectWeapon"}, {"t", 0.6}, {"type", "press"}, {"button", "SelectWeapon/Select"}});
        // With `taps` at 0 the script stops after Select, leaving the shooting screen open with
        // nothing fired.
        for (int i = 0; i < taps; ++i) {
            e.push_back({{"after", "shootFinish"}, {"t", 0.5 + 0.25 * i}, {"type", "down"}, {"x", x}, {"y", y}});
            e.push_back({{"after", "shootFinish"}, {"t", 0.55 + 0.25 * i}, {"type", "up"}, {"x", x}, {"y", y}});
        }
        return e;
    }
    nlohmann::json Sim(const std::string& args) {
        const CommandRun run = Trailshot("sim --level 1 --report - --data-dir " + (dir / "data").string() + " " + args);
        EXPECT_EQ(run.exitCode, 0) << run.out;
        return nlohmann::json::parse(run.out, nullptr, false);
    }

    // Must stay declared before `dir`, which is initialised from it: members are built in
    // declaration order.
    testsupport::TempDir temp;
    const std::filesystem::path dir = temp.Path();
};

TEST_F(SimFinish, AScriptedFinishWinsAndTheNextRunMeetsTheDamagedCastle) {
    nlohmann::json script = FinishScript(40);
    // The castle stands: the extra turn is declined, and the win screen ends the phase.
    script.push_back({{"after", "extraTurn"}, {"t", 3.5}, {"type", "press"}, {"button", "ExtraTurn/NoThank"}});
    const nlohmann::json r = Sim("--until win --seconds 60 --input " + Script(script));
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["outcome"], "win");
    EXPECT_EQ(r["errors"], 0) << r["error_lines"];
    const nlohmann::json& f = r["finish"];
    ASSERT_TRUE(f.is_object());
    EXPECT_EQ(f["outcome"], "win");
    EXPECT_TRUE(f["ended"].get<bool>());
    EXPECT_EQ(f["weapon"], 0);
    EXPECT_GT(f["loaded"].get<int>(), 1);
    EXPECT_EQ(f["fired"], f["loaded"]) << "every tap past the load is ignored";
    EXPECT_EQ(f["hits"].get<int>() + f["missed"].get<int>(), f["fired"].get<int>()) << "every bullet is accounted for";
    EXPECT_GT(f["hits"].get<int>(), 0);
    EXPECT_EQ(f["castle_level"], 0);
    EXPECT_EQ(f["hp_before"], 5000);
    const int after = f["hp_after"].get<int>();
    EXPECT_LT(after, 5000);
    EXPECT_FALSE(f["fell"].get<bool>());
    // The save holds the damage dealt, not the health left: a castle left at 4200 of 5000 would be
    // stored as 800.
    EXPECT_EQ(f["saved"]["HpAttackLast"], 5000 - after);
    EXPECT_EQ(f["saved"]["WeaponUse"], 0);

    // The same castle, as damaged as it was left, waits at the next finish.
    const nlohmann::json again = Sim("--until finish --seconds 60");
    EXPECT_EQ(again["outcome"], "finish");
    EXPECT_EQ(again["finish"]["hp_after"], after);
    EXPECT_FALSE(again["finish"]["reached"].get<bool>());
}

TEST_F(SimFinish, PressesFindTheirButtonAtAnyWindowSize) {
    const nlohmann::json r = Sim("--size 540x960 --seconds 18 --input " + Script(FinishScript(0)));
    ASSERT_TRUE(r.is_object());
    EXPECT_TRUE(r["finish"]["reached"].get<bool>()) << "Select was pressed";
    // `screens_shown` holds what is open at the end of the run, unlike `screens`, which keeps
    // every opening. An exact match therefore also proves that the weapon screen has closed.
    EXPECT_EQ(r["screens_shown"], nlohmann::json::array({"shootFinish"}));
}

TEST_F(SimFinish, APressOfAButtonTheGameLacksIsRefusedBeforeTheRun) {
    nlohmann::json e = nlohmann::json::array();
    e.push_back({{"t", 1}, {"type", "press"}, {"button", "SelectWeapon/Fire"}});
    // The second argument adds the error stream to `out`, where the refusal is printed. Entries
    // are numbered from 0.
    const CommandRun run = Trailshot("sim --level 1 --data-dir " + (dir / "data").string() + " --input " + Script(e), true);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.out.find("entry 0: no button \"SelectWeapon/Fire\""), std::string::npos) << run.out;
}

TEST_F(SimFinish, APressOfAHiddenButtonStopsTheRunAndNamesIt) {
    nlohmann::json e = nlohmann::json::array();
    // This button exists, so the script passes the check made on reading; it fails only when the
    // press comes due at 0.5 s, with the weapon screen not yet open. A report is still written,
    // and its time stays below one second.
    e.push_back({{"t", 0.5}, {"type", "press"}, {"button", "SelectWeapon/Select"}});
    const CommandRun run =
        Trailshot("sim --level 1 --report - --data-dir " + (dir / "data").string() + " --input " + Script(e));
    EXPECT_EQ(run.exitCode, 2);
    const nlohmann::json r = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(r.is_object()) << run.out;
    EXPECT_EQ(r["outcome"], "script_error");
    const std::string why = r["script_error"];
    EXPECT_NE(why.find("\"SelectWeapon/Select\""), std::string::npos) << why;
    EXPECT_NE(why.find("hidden"), std::string::npos) << why;
    EXPECT_LT(r["sim_seconds"].get<double>(), 1.0);
}

TEST_F(SimFinish, ScriptEntriesAreCheckedWhenRead) {
    nlohmann::json e = nlohmann::json::array();
    e.push_back({{"t", 1}, {"type", "press"}});
    const CommandRun noButton =
        Trailshot("sim --level 1 --data-dir " + (dir / "data").string() + " --input " + Script(e), true);
    EXPECT_EQ(noButton.exitCode, 2);
    EXPECT_NE(noButton.out.find("a press needs the \"button\" path"), std::string::npos) << noButton.out;
    // Everything but `after` is valid here, so the number in place of a screen name is the only
    // possible cause of the refusal.
    e[0] = {{"t", 1}, {"after", 3}, {"type", "up"}, {"x", 1}, {"y", 1}};
    const CommandRun badAfter =
        Trailshot("sim --level 1 --data-dir " + (dir / "data").string() + " --input " + Script(e), true);
    EXPECT_EQ(badAfter.exitCode, 2);
    EXPECT_NE(badAfter.out.find("\"after\" must name a screen"), std::string::npos) << badAfter.out;
}

}  // namespace
