/*
 * Gathers what is known at the end of a run into one JSON object and writes it out. An
 * ErrorCollector takes over the log sink while the run plays. Its count and lines reach
 * BuildRunReport through RunFacts, and WriteReportJson sends the finished object to standard
 * output or a file.
 */
#include "app/run_report.hpp"

#include "app/world_hash.hpp"
#include "engine/util/json_writer.hpp"
#include "engine/util/text_file.hpp"

#include <iostream>

namespace trailshot {

// The first SetSink call is there for its return value, the sink to put back on destruction. The
// new sink captures this, so the collector must stay at one address.
ErrorCollector::ErrorCollector() : previous_(engine::Log::SetSink({})) {
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
        if (level != engine::LogLevel::Error) return;
        ++count_;
        // The count goes on past the cap: 130 errors give a count of 130 and 100 kept lines.
        if (lines_.size() < kMaxLines) lines_.emplace_back(line);
        std::cerr << "error: " << line << "\n";
    });
}

ErrorCollector::~ErrorCollector() { engine::Log::SetSink(previous_); }

nlohmann::json BuildRunReport(GameHost& host, const RunFacts& facts) {
    engine::World& world = host.World();
    const RunOptions& options = host.Options();
    nlohmann::json report = nlohmann::json::object();
    report["frames"] = facts.frames;
    report["sim_seconds"] = world.GetTime().GameTime();
    report["real_seconds"] = world.GetTime().RealtimeSinceStartup();
    report["wall_seconds"] = facts.wallSeconds;
    report["outcome"] = facts.outcome;
    report["seed"] = options.seed;
    report["dt"] = options.dt;
    report["scene"] = world.ActiveSceneName();
    if (options.levelFile) report["level_file"] = options.levelFile->string();
    host.FillReport(report);
    if (!host.ScriptError().empty()) report["script_error"] = host.ScriptError();
    // Must follow FillReport, because the digest takes in the "run" section; without that section
    // an empty object stands in.
    if (options.hash) report["hash"] = WorldHash(world, report.value("run", nlohmann::json::object()));
    report["errors"] = facts.errors;
    report["error_lines"] = facts.errorLines;
    return report;
}

bool WriteReportJson(const char* option, const std::string& where, const nlohmann::json& json) {
    const std::string text = engine::DumpJson(json, 2) + "\n";
    if (where == "-") {
        std::cout << text;
        return true;
    }
    std::string writeError;
    if (engine::WriteTextFileAtomic(where, text, &writeError)) return true;
    std::cerr << "trailshot: " << option << " " << where << ": " << writeError << "\n";
    return false;
}

}  // namespace trailshot
