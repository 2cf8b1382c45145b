/*
 * Counts each event, appends it as one JSON line when a file is set, and holds a bounded tail in
 * memory. RecordText formats its line by hand and parks the event in a fixed-size slot; whatever
 * does not fit goes to Record, which builds JSON values. Both leave the finished line in line_ for
 * Append to write. Parked events are older than whatever is recorded next, so Keep and Recent
 * first move them into recent_, which preserves the order of calls across the two paths.
 */
#include "game/services/event_recorder.hpp"

#include "engine/util/log.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

namespace trailshot {

namespace {

// Starting capacity of line_, not a limit: a longer line makes the string grow.
constexpr std::size_t kLineRoom = 512;

// Appends `text` as a JSON string the way nlohmann's dump writes it; false (nothing usable
// written) for a byte outside ASCII, whose UTF-8 check is left to nlohmann.
bool AppendJsonString(std::string& out, std::string_view text) {
    out.push_back('"');
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80) return false;
        switch (c) {
            case '"': out.append("\\\""); break;
            case '\\': out.append("\\\\"); break;
            case '\b': out.append("\\b"); break;
            case '\f': out.append("\\f"); break;
            case '\n': out.append("\\n"); break;
            case '\r': out.append("\\r"); break;
            case '\t': out.append("\\t"); break;
            default:
                if (c < 0x20) {
                    constexpr char kHex[] = "0123456789abcdef";
                    const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
                    out.append(escaped, sizeof escaped);
                } else {
                    out.push_back(ch);
                }
        }
    }
    out.push_back('"');
    return true;
}

// A number as nlohmann's dump writes it (shortest round trip, "null" when not finite).
void AppendJsonNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out.append("null");
        return;
    }
    std::array<char, 64> buffer{};
    char* end = nlohmann::detail::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    // to_chars writes no terminating zero; the length comes from the end pointer it returns.
    out.append(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
}

}  // namespace

EventRecorder::EventRecorder(std::filesystem::path file) : file_(std::move(file)) {
    if (!file_.empty()) line_.reserve(kLineRoom);
    waiting_.reserve(kWaitingEvents);
}

EventRecorder::~EventRecorder() {
    if (fd_ >= 0) ::close(fd_);
}

// A copy (a template copied) writes to the same file through a descriptor of its own.
EventRecorder::EventRecorder(const EventRecorder& other)
    : file_(other.file_), recent_(other.recent_), waiting_(other.waiting_), count_(other.count_), failed_(other.failed_) {
    // Copying a string or vector need not carry over spare capacity, so the copy reserves its own.
    if (!file_.empty()) line_.reserve(kLineRoom);
    waiting_.reserve(kWaitingEvents);
}

// The argument arrives as a separate object and trades every member with this one. The old
// descriptor ends up in it and is closed by its destructor, and assigning a recorder to itself
// works too.
EventRecorder& EventRecorder::operator=(EventRecorder other) {
    std::swap(file_, other.file_);
    std::swap(fd_, other.fd_);
    std::swap(line_, other.line_);
    std::swap(recent_, other.recent_);
    std::swap(waiting_, other.waiting_);
    std::swap(count_, other.count_);
    std::swap(failed_, other.failed_);
    return *this;
}

void EventRecorder::Record(double time, std::string_view name, nlohmann::ordered_json params) {
    ++count_;
    if (!file_.empty()) {
        // The line takes a copy of params, so it must be built before Keep moves them away.
        nlohmann::ordered_json line = {{"time", time}, {"event", name}, {"params", params}};
        line_ = line.dump();
        line_.push_back('\n');
        Append(name);
    }
    Keep({time, std::string(name), std::move(params)});
}

void EventRecorder::RecordText(double time, std::string_view name, std::initializer_list<EventField> fields) {
    // What does not fit the light path takes the ordinary one.
    std::size_t textSize = name.size();
    // Each length is stored in one byte, hence 255, and lengths has slots for the name and four
    // pairs.
    bool fits = fields.size() <= kMaxFields && name.size() <= 255;
    for (const EventField& f : fields) {
        textSize += f.key.size() + f.value.size();
        fits = fits && f.key.size() <= 255 && f.value.size() <= 255;
    }
    // All the text shares 192 bytes: "loaded" with ad_type/interstitial, ad_network/house and
    // instance/0 takes 6 + 19 + 15 + 9 = 49.
    fits = fits && textSize <= Waiting{}.text.size();
    // A FormatLine that gives up leaves a partial line_, which Record overwrites. Nothing has been
    // counted by then, so the event is counted once.
    if (!fits || (!file_.empty() && !FormatLine(time, name, fields))) {
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        for (const EventField& f : fields) params[std::string(f.key)] = f.value;
        Record(time, name, std::move(params));
        return;
    }
    ++count_;
    if (!file_.empty()) Append(name);
    // Emptying a full list first keeps waiting_ within its reserved room: the 65th event in a row
    // moves the 64 before it into recent_.
    if (waiting_.size() == kWaitingEvents) KeepWaiting();
    Waiting& w = waiting_.emplace_back();
    w.time = time;
    std::size_t at = 0;
    auto put = [&](std::string_view s, std::size_t slot) {
        std::memcpy(w.text.data() + at, s.data(), s.size());
        at += s.size();
        w.lengths[slot] = static_cast<std::uint8_t>(s.size());
    };
    put(name, 0);
    std::size_t slot = 1;
    for (const EventField& f : fields) {
        put(f.key, slot++);
        put(f.value, slot++);
    }
    w.fields = static_cast<std::uint8_t>(fields.size());
}

// Leaves a complete line in line_, such as {"time":1.5,"event":"loaded","params":{}}, or returns
// false with a partial one that must not be written.
bool EventRecorder::FormatLine(double time, std::string_view name, std::initializer_list<EventField> fields) {
    line_.clear();
    line_.append("{\"time\":");
    AppendJsonNumber(line_, time);
    line_.append(",\"event\":");
    if (!AppendJsonString(line_, name)) return false;
    line_.append(",\"params\":{");
    bool first = true;
    for (const EventField& f : fields) {
        if (!first) line_.push_back(',');
        first = false;
        if (!AppendJsonString(line_, f.key)) return false;
        line_.push_back(':');
        if (!AppendJsonString(line_, f.value)) return false;
    }
    line_.append("}}\n");
    return true;
}

void EventRecorder::Append(std::string_view name) {
    // Each line goes straight to the file, as durable as a flushed stream.
    if (fd_ < 0) fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    bool ok = fd_ >= 0;
    for (std::size_t done = 0; ok && done < line_.size();) {
        const ssize_t n = ::write(fd_, line_.data() + done, line_.size() - done);
        // An interrupted call wrote nothing and is repeated from the same offset; a short write
        // goes on from done.
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    if (!ok && !failed_) engine::Log::Error("{}: cannot append the event {}", file_.string(), name);
    // A success clears the flag, so a failure after it is reported again.
    failed_ = !ok;
}

void EventRecorder::Keep(RecordedEvent event) const {
    KeepWaiting();
    recent_.push_back(std::move(event));
    if (recent_.size() > kKept) recent_.pop_front();
}

void EventRecorder::KeepWaiting() const {
    for (const Waiting& w : waiting_) {
        std::size_t at = 0;
        auto take = [&](std::size_t slot) {
            const std::string_view s(w.text.data() + at, w.lengths[slot]);
            at += s.size();
            return s;
        };
        RecordedEvent event{w.time, std::string(take(0)), nlohmann::ordered_json::object()};
        for (std::size_t i = 0; i < w.fields; ++i) {
            // The key is read in a statement of its own because take moves the offset: name, keys
            // and values must come out in the order they were put in. Field 1 uses slots 3 and 4.
            const std::string_view key = take(1 + 2 * i);
            event.params[std::string(key)] = take(2 + 2 * i);
        }
        recent_.push_back(std::move(event));
        if (recent_.size() > kKept) recent_.pop_front();
    }
    waiting_.clear();
}

const std::deque<RecordedEvent>& EventRecorder::Recent() const {
    KeepWaiting();
    return recent_;
}

std::vector<std::string> EventRecorder::Names() const {
    const std::deque<RecordedEvent>& recent = Recent();
    std::vector<std::string> names;
    names.reserve(recent.size());
    for (const RecordedEvent& e : recent) names.push_back(e.name);
    return names;
}

}  // namespace trailshot
