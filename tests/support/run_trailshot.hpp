#pragma once
// Runs the real trailshot binary the way scripts do: the exit code and what it printed on standard
// output (standard error is dropped). `prefix` goes before the binary: environment settings or a
// wrapper ("XDG_DATA_HOME=/x ", "xvfb-run -a ").

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace testsupport {

struct CommandRun {
    int exitCode = -1;
    std::string out;
};

// gl: the child draws with Mesa, which keeps a few bytes it never frees; in a sanitizer build its
// leak check would turn a good run into exit code 1, so it is off for such children.
inline CommandRun RunTrailshot(const std::string& args, bool gl = false, const std::string& prefix = "") {
    std::string command = gl ? "ASAN_OPTIONS=detect_leaks=0 " : "";
    command += prefix + std::string(TRAILSHOT_BINARY_DIR) + "/app/trailshot " + args + " 2>/dev/null";
    CommandRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace testsupport
