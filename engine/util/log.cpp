/*
 * Routes formatted log lines to the installed sink or, without one, to stderr. Both levels pass
 * through Emit into Write, which counts errors, then picks the destination. The sink, quiet flag
 * and error count live in one process-wide LogState, and Capture works by swapping its own sink in
 * and putting the old one back.
 */
#include "engine/util/log.hpp"

#include <atomic>
#include <cstdio>
#include <utility>

namespace engine {

namespace {

struct LogState {
    LogSink sink;
    bool quiet = false;
    std::atomic<int> errors{0};
};

// Built on first use, so code that logs during static initialization finds the state ready.
LogState& State() {
    static LogState state;
    return state;
}

void WriteToStderr(LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) std::fputs("error: ", stderr);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

}  // namespace

bool Log::WantsDebug() {
    const LogState& state = State();
    return state.sink || !state.quiet;
}

void Log::Emit(LogLevel level, fmt::string_view format, fmt::format_args args) {
    // Short lines are formatted on the stack, so logging does not allocate.
    fmt::basic_memory_buffer<char, 256> buffer;
    // The line handed on points into this buffer, so a sink that keeps it must copy it, as Capture
    // does.
    fmt::vformat_to(fmt::appender(buffer), format, args);
    Write(level, std::string_view(buffer.data(), buffer.size()));
}

void Log::Write(LogLevel level, std::string_view line) {
    LogState& state = State();
    // Counted before the sink check, so captured errors raise the count too.
    if (level == LogLevel::Error) state.errors.fetch_add(1, std::memory_order_relaxed);
    if (state.sink) {
        state.sink(level, line);
        return;
    }
    if (level == LogLevel::Debug && state.quiet) return;
    WriteToStderr(level, line);
}

LogSink Log::SetSink(LogSink sink) {
    return std::exchange(State().sink, std::move(sink));
}

void Log::SetQuiet(bool quiet) { State().quiet = quiet; }
bool Log::Quiet() { return State().quiet; }

int Log::ErrorCount() { return State().errors.load(std::memory_order_relaxed); }
void Log::ResetErrorCount() { State().errors.store(0, std::memory_order_relaxed); }

// The sink holds this pointer, so the object must stay put; nested captures must end in reverse
// order to restore the right sinks.
Log::Capture::Capture() {
    previous_ = SetSink([this](LogLevel level, std::string_view line) {
        lines_.push_back(Line{level, std::string(line)});
    });
}

Log::Capture::~Capture() { SetSink(std::move(previous_)); }

int Log::Capture::Errors() const {
    int count = 0;
    for (const Line& line : lines_) count += line.level == LogLevel::Error ? 1 : 0;
    return count;
}

bool Log::Capture::Contains(std::string_view part, LogLevel level) const {
    for (const Line& line : lines_) {
        if (line.level == level && line.text.find(part) != std::string::npos) return true;
    }
    return false;
}

bool Log::Capture::Contains(std::string_view part) const {
    return Contains(part, LogLevel::Debug) || Contains(part, LogLevel::Error);
}

std::string Log::Capture::Text() const {
    std::string text;
    for (const Line& line : lines_) {
        if (!text.empty()) text += '\n';
        if (line.level == LogLevel::Error) text += "error: ";
        text += line.text;
    }
    return text;
}

}  // namespace engine
