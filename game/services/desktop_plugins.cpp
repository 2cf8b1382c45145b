/*
 * Answers the game's plug-in calls on the desktop and keeps a schedule of notifications. Awake
 * claims the single instance, applies the service settings to the device, loads the saved schedule
 * and registers two interop handlers. A Push adds or replaces an entry and saves the schedule; the
 * routine begun in Start wakes about once a second, shows what has fallen due and saves what
 * remains.
 */
#include "game/services/single_instance.hpp"
#include "game/services/desktop_plugins.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/device/device_services.hpp"
#include "engine/util/json_reader.hpp"
#include "engine/util/log.hpp"
#include "engine/util/text_file.hpp"
#include "game/services/lost_connect.hpp"
#include "game/services/noti_controller.hpp"
#include "game/services/services_setup.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace trailshot {

namespace {

using engine::InteropReply;
using engine::InteropType;
using engine::InteropValue;

constexpr const char* kScheduleFile = "notifications.json";
// A schedule is a handful of entries; anything past this is not ours.
constexpr std::size_t kMaxScheduled = 64;
constexpr std::size_t kMaxTextBytes = 512;
// 366 days, or 31,622,400 seconds; the cap keeps the sum of the current time and a pushed delay
// far from overflow.
constexpr std::int64_t kMaxDelaySeconds = 366LL * 24 * 3600;

// Applied to pushed text and to text read from the file, so entries in memory keep the limit
// whichever way they came.
std::string Bounded(std::string text) {
    if (text.size() > kMaxTextBytes) text.resize(kMaxTextBytes);
    return text;
}

std::int64_t Now(const engine::DeviceServices* device) {
    engine::LocalClock fallback;
    return (device ? device->clock : fallback).Now().secondsSinceEpoch;
}

}  // namespace

engine::DeviceServices* DesktopPlugins::Device() const { return GetWorld().GetService<engine::DeviceServices>(); }

void DesktopPlugins::Awake() {
    // A component that is not the instance stops here, before it touches the file or the handlers;
    // Start and OnDestroy test ins for the same reason.
    if (!BecomeSingleInstance(this, ins)) return;
    engine::DeviceServices* device = Device();
    if (!device) return;
    const ServicesSetup& setup = SetupOf(GetWorld());
    device->notifier.SetQuiet(!setup.desktopNotifications);
    device->review.SetFailRequests(setup.reviewFails);
    if (setup.online) device->reachability.SetOverride(*setup.online);
    // Without a data folder the path stays empty, Load and Save return at once, and the schedule
    // lives in memory only.
    if (const std::filesystem::path dir = ServiceDataDir(GetWorld()); !dir.empty()) file_ = dir / kScheduleFile;
    // Loads before the handlers exist, since a Push saves the whole list and would overwrite
    // entries not yet read.
    Load(Now(device));

    // The handlers outlive this object (the device may outlive the world): they ask first.
    const engine::Ref<DesktopPlugins> self(this);
    device->interop.Register(kConnectivityPlugin, [self](std::string_view method, std::span<const InteropValue> args) {
        if (!self || method != "ConnectInternet") return InteropReply::NoSuchMethod();
        if (!engine::ArgumentsMatch(args, {InteropType::String})) return InteropReply::WrongArguments();
        ++self->connectCalls_;
        engine::Log::Debug("connectivity: asked to connect to the internet");
        return InteropReply::Nothing();
    });
    device->interop.Register(kNotificationPlugin, [self](std::string_view method, std::span<const InteropValue> args) {
        if (!self) return InteropReply::NoSuchMethod();
        return self->Notification(method, args);
    });
}

engine::InteropReply DesktopPlugins::Notification(std::string_view method, std::span<const engine::InteropValue> args) {
    if (method == "Initialize") {
        if (!engine::ArgumentsMatch(args, {InteropType::String})) return InteropReply::WrongArguments();
        ++initializeCalls_;
        return InteropReply::Nothing();
    }
    if (method != "Push") return InteropReply::NoSuchMethod();
    // The types are checked first because std::get throws when a value holds another type.
    if (!engine::ArgumentsMatch(args, {InteropType::Int32, InteropType::String, InteropType::String, InteropType::Int64}))
        return InteropReply::WrongArguments();
    const auto id = std::get<std::int32_t>(args[0]);
    // A negative delay becomes 0, which makes the entry due at the next poll.
    const auto delay = std::clamp<std::int64_t>(std::get<std::int64_t>(args[3]), 0, kMaxDelaySeconds);
    // A push with a waiting id replaces that entry. Removing it before the size test means a
    // replacement in a full list of 64 pushes nothing else out.
    std::erase_if(scheduled_, [id](const ScheduledNotification& n) { return n.id == id; });
    // The front is the entry added longest ago, not the one due soonest.
    if (scheduled_.size() >= kMaxScheduled) scheduled_.erase(scheduled_.begin());
    scheduled_.push_back({id, Bounded(std::get<std::string>(args[1])), Bounded(std::get<std::string>(args[2])),
                          Now(Device()) + delay});
    ++pushed_;
    Save();
    return InteropReply::Nothing();
}

void DesktopPlugins::Start() {
    if (ins == this) StartRoutine(Poll());
}

void DesktopPlugins::OnDestroy() {
    if (ins != this) return;
    ins = nullptr;
}

engine::Routine DesktopPlugins::Poll() {
    for (;;) {
        // Waits in real time, so notifications still come while game time is paused.
        co_await engine::WaitForSecondsRealtime(kPollSeconds);
        ShowDue(Now(Device()));
    }
}

void DesktopPlugins::ShowDue(std::int64_t now) {
    bool changed = false;
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        // An entry due exactly now is shown. Only kept entries advance the iterator here, as erase
        // below already returns the next one.
        if (it->due > now) {
            ++it;
            continue;
        }
        if (engine::DeviceServices* device = Device()) device->notifier.Show(it->title, it->message);
        ++shown_;
        it = scheduled_.erase(it);
        changed = true;
    }
    // Saved only after a removal, so idle polls do not write the file every second.
    if (changed) Save();
}

void DesktopPlugins::Load(std::int64_t now) {
    if (file_.empty()) return;
    std::error_code ec;
    // No file simply means nothing was saved yet, so this returns without logging an error.
    if (!std::filesystem::exists(file_, ec)) return;
    std::string error;
    const auto text = engine::ReadTextFile(file_, &error);
    // Parsing with exceptions off yields a discarded value for bad JSON, which the test below
    // catches along with unreadable text.
    const nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!text || doc.is_discarded() || !doc.is_array()) {
        engine::Log::Error("{}: {}; the notification schedule starts empty", file_.string(),
                           text ? "not a JSON list of notifications" : error);
        return;
    }
    for (const nlohmann::json& e : doc) {
        if (scheduled_.size() >= kMaxScheduled) break;
        if (!e.is_object()) continue;
        const engine::JsonView entry(e);
        ScheduledNotification n;
        n.id = entry.Int("id");
        n.title = Bounded(std::string(entry.String("title")));
        n.message = Bounded(std::string(entry.String("message")));
        const nlohmann::json* due = e.contains("due") ? &e["due"] : nullptr;
        // A missing or non-integer time becomes 0, long past, so the next test drops the entry.
        n.due = due && due->is_number_integer() ? due->get<std::int64_t>() : 0;
        if (n.due > now) scheduled_.push_back(std::move(n));  // ones that fell due while closed are gone
    }
}

void DesktopPlugins::Save() const {
    if (file_.empty()) return;
    nlohmann::json doc = nlohmann::json::array();
    for (const ScheduledNotification& n : scheduled_)
        doc.push_back({{"id", n.id}, {"title", n.title}, {"message", n.message}, {"due", n.due}});
    std::string error;
    // A failed write is only logged: the list in memory stays whole, and the next change writes
    // all of it again.
    if (!engine::WriteTextFileAtomic(file_, doc.dump(2) + "\n", &error))
        engine::Log::Error("notifications: {}", error);
}

}  // namespace trailshot
