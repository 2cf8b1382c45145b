#pragma once
// The run report every playing command writes in one shape: sim's, and the window's at close.

#include "app/game_host.hpp"
#include "engine/util/log.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace trailshot {

// What the loop that played the run knows and the game's sections do not.
struct RunFacts {
    long long frames = 0;
    double wallSeconds = 0;
    std::string outcome;
    int errors = 0;
    std::vector<std::string> errorLines;
};

// While it lives, the error log is counted and kept for the report; it still reaches stderr.
class ErrorCollector {
public:
    ErrorCollector();
    ~ErrorCollector();
    ErrorCollector(const ErrorCollector&) = delete;
    ErrorCollector& operator=(const ErrorCollector&) = delete;
    int Count() const { return count_; }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    static constexpr std::size_t kMaxLines = 100;
    engine::LogSink previous_;
    int count_ = 0;
    std::vector<std::string> lines_;
};

// The report: the loop's facts, then every section the game added, then the digest when asked.
nlohmann::json BuildRunReport(GameHost& host, const RunFacts& facts);

// Writes `json` to `where` ("-": standard output); false with a line naming `option` when it cannot.
bool WriteReportJson(const char* option, const std::string& where, const nlohmann::json& json);

}  // namespace trailshot
