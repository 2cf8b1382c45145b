#pragma once
// The game's two logs: a debug log of plain lines and an error log. Lines go to stderr (errors
// marked) unless a sink is installed; tests and the headless sim read them through Log::Capture.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Error };

using LogSink = std::function<void(LogLevel level, std::string_view line)>;

class Log {
public:
    template <class... Args>
    static void Debug(fmt::format_string<Args...> format, Args&&... args) {
        if (!WantsDebug()) return;  // quiet stderr: skip the formatting too
        Emit(LogLevel::Debug, format, fmt::make_format_args(args...));
    }

    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Emit(LogLevel::Error, format, fmt::make_format_args(args...));
    }

    // Writes one already formatted line.
    static void Write(LogLevel level, std::string_view line);

    // Replaces the sink; an empty sink means stderr. Returns the previous one.
    static LogSink SetSink(LogSink sink);
    // Quiet drops debug lines on the way to stderr; errors are still printed and counted, and an
    // installed sink still sees everything.
    static void SetQuiet(bool quiet);
    static bool Quiet();

    // Errors written since start-up (or since the last reset).
    static int ErrorCount();
    static void ResetErrorCount();

    // Collects every line while it lives and restores the previous sink afterwards.
    class Capture {
    public:
        struct Line {
            LogLevel level;
            std::string text;
        };

        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        const std::vector<Line>& Lines() const { return lines_; }
        int Errors() const;
        // True when some line of the given level contains `part`.
        bool Contains(std::string_view part, LogLevel level) const;
        bool Contains(std::string_view part) const;
        // Every line joined with newlines (handy in test failure messages).
        std::string Text() const;
        void Clear() { lines_.clear(); }

    private:
        std::vector<Line> lines_;
        LogSink previous_;
    };

private:
    static bool WantsDebug();
    static void Emit(LogLevel level, fmt::string_view format, fmt::format_args args);
};

}  // namespace engine
