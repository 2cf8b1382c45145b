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

struct Launch {
    bool withErrors = false;  // stderr joins stdout; else it is dropped
    // The child draws with Mesa, which keeps a few bytes it never frees: in a sanitizer build its
    // leak check would turn a good run into exit code 1, so it is off for such children.
    bool gl = false;
    std::string prefix;  // environment settings or a wrapper put before the binary ("xvfb-run -a ")
};

inline CommandRun Trailshot(const std::string& args, const Launch& how) {
    std::string command = how.gl ? "ASAN_OPTIONS=detect_leaks=0 " : "";
    command += how.prefix + std::string(TRAILSHOT_BINARY_DIR) + "/app/trailshot " + args +
               (how.withErrors ? " 2>&1" : " 2>/dev/null");
    CommandRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Runs `trailshot <args>`; stderr joins stdout when `withErrors`, else it is dropped.
inline CommandRun Trailshot(const std::string& args, bool withErrors = false) {
    return Trailshot(args, Launch{withErrors, false, ""});
}

}  // namespace trailshot::testing
