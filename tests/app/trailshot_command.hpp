#pragma once
// Runs the real trailshot binary the way scripts do: its exit code and what it printed.

#include <array>
#include <cstdio>
#include <string>

#include <sys/wait.h>

namespace trailshot::testing {

struct CommandRun {
    int exitCode = -1;
    std::string out;
};

// Runs `trailshot <args>`; stderr joins stdout when `withErrors`, else it is dropped.
inline CommandRun Trailshot(const std::string& args, bool withErrors = false) {
    const std::string command =
        std::string(TRAILSHOT_BINARY_DIR) + "/app/trailshot " + args + (withErrors ? " 2>&1" : " 2>/dev/null");
    CommandRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace trailshot::testing
