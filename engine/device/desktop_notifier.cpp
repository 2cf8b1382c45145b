/*
 * Shows a notification on the desktop when it can and records the request either way. The first
 * request made while not quiet settles whether libnotify can be used, and that answer holds for
 * the object's lifetime; destruction shuts libnotify down if it was left running.
 */
#include "engine/device/desktop_notifier.hpp"

#include "engine/util/log.hpp"

#include <libnotify/notify.h>

#include <cstdlib>

namespace engine {

namespace {
constexpr std::size_t kKeptNotifications = 256;
}

DesktopNotifier::DesktopNotifier(std::string appName, bool quiet) : appName_(std::move(appName)), quiet_(quiet) {}

DesktopNotifier::~DesktopNotifier() {
    if (state_ == State::Ready) notify_uninit();
}

bool DesktopNotifier::ServiceAvailable() {
    if (state_ != State::Unknown) return state_ == State::Ready;
    // Failure is assumed first: each early return below leaves this answer in place, so later
    // calls neither look again nor log again.
    state_ = State::Unavailable;
    // Without a session bus, GLib would try to launch one; a game has no business doing that.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus) {
        Log::Debug("notifications: no session bus, notifications are recorded only");
        return false;
    }
    if (!notify_init(appName_.c_str())) {
        Log::Debug("notifications: libnotify could not start, notifications are recorded only");
        return false;
    }
    char* name = nullptr;
    if (!notify_get_server_info(&name, nullptr, nullptr, nullptr)) {
        Log::Debug("notifications: no notification service on the session bus, notifications are recorded only");
        // The destructor shuts libnotify down only in the Ready state, so this path must do it
        // itself.
        notify_uninit();
        return false;
    }
    Log::Debug("notifications: shown by {}", name ? name : "the notification service");
    g_free(name);
    state_ = State::Ready;
    return true;
}

void DesktopNotifier::Show(const std::string& title, const std::string& message) {
    ShownNotification record{title, message, false};
    if (!quiet_ && ServiceAvailable()) {
        NotifyNotification* n = notify_notification_new(title.c_str(), message.c_str(), nullptr);
        GError* error = nullptr;
        record.onDesktop = notify_notification_show(n, &error);
        if (error) {
            Log::Debug("notifications: not shown: {}", error->message);
            g_error_free(error);
        }
        g_object_unref(G_OBJECT(n));
    }
    // Makes room by dropping the oldest record: with 256 kept, the next request removes the first.
    if (shown_.size() >= kKeptNotifications) shown_.erase(shown_.begin());
    shown_.push_back(std::move(record));
}

}  // namespace engine
