#include "game/services/event_recorder.hpp"

#include "engine/util/log.hpp"

#include <fstream>

namespace trailshot {

void EventRecorder::Record(double time, std::string_view name, nlohmann::ordered_json params) {
    ++count_;
    if (!file_.empty()) {
        nlohmann::ordered_json line = {{"time", time}, {"event", name}, {"params", params}};
        std::ofstream out(file_, std::ios::app);
        out << line.dump() << '\n';
        out.flush();
        if (!out && !failed_) engine::Log::Error("{}: cannot append the event {}", file_.string(), name);
        failed_ = !out;
    }
    recent_.push_back({time, std::string(name), std::move(params)});
    if (recent_.size() > kKept) recent_.pop_front();
}

std::vector<std::string> EventRecorder::Names() const {
    std::vector<std::string> names;
    names.reserve(recent_.size());
    for (const RecordedEvent& e : recent_) names.push_back(e.name);
    return names;
}

}  // namespace trailshot
