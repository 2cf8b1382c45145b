#pragma once
// Shows a desktop notification through the session's notification service (libnotify over
// D-Bus). When there is no session bus or no notification service, or the notifier was made
// quiet (tests, headless runs), the notification is only recorded. Either way every request is
// kept, so tests and reports can read them back.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct ShownNotification {
    std::string title;
    std::string message;
    bool onDesktop = false;  // a notification service took it
};

class DesktopNotifier {
public:
    // quiet: never talk to a notification service.
    explicit DesktopNotifier(std::string appName = "Trailshot", bool quiet = true);
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    void SetQuiet(bool quiet) { quiet_ = quiet; }
    bool Quiet() const { return quiet_; }

    void Show(const std::string& title, const std::string& message);

    const std::vector<ShownNotification>& Shown() const { return shown_; }

private:
    bool ServiceAvailable();

    std::string appName_;
    bool quiet_;
    enum class State : std::uint8_t { Unknown, Ready, Unavailable } state_ = State::Unknown;
    std::vector<ShownNotification> shown_;
};

}  // namespace engine
