/*
 * Builds keyframe tracks and timed events in order and reads track values back by binary search.
 * The building calls return references so that keys and events can be chained, and sampling relies
 * on the order their insertions keep. Because the tracks, keys and events are plain public vectors
 * that can also be filled by hand, a separate check walks the whole clip and describes the first
 * broken rule as text, or returns an empty string.
 */
#include "engine/anim/animation_clip.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {

AnimationTrack& AnimationTrack::Key(float time, const Vec4& value) {
    const auto at = std::lower_bound(times.begin(), times.end(), time);
    // The position is kept as an index because inserting into `times` invalidates `at`, and
    // `values` must change at the same place. With keys at 0 and 0.5, a key at 0.25 gets index 1
    // in both vectors.
    const auto index = static_cast<std::size_t>(at - times.begin());
    if (at != times.end() && *at == time) {
        values[index] = value;
    } else {
        times.insert(at, time);
        values.insert(values.begin() + static_cast<std::ptrdiff_t>(index), value);
    }
    return *this;
}

Vec4 AnimationTrack::Sample(float time) const {
    if (times.empty()) return Vec4(0);
    if (time <= times.front()) return values.front();
    if (time >= times.back()) return values.back();
    // First key after `time`: the value lies between it and the one before.
    const auto after = std::upper_bound(times.begin(), times.end(), time);
    // The two early returns leave a time strictly between the first and last keys, so `hi` is at
    // least 1 and below the key count. With keys at 0 and 0.5 and a time of 0.25, `hi` is 1, `lo`
    // is 0 and `t` is 0.5, halfway between the two values.
    const auto hi = static_cast<std::size_t>(after - times.begin());
    const std::size_t lo = hi - 1;
    // Blending an Active track from 0 to 1 would cross the 0.5 threshold midway and switch the
    // object before its key.
    if (interpolation == TrackInterpolation::Step || property == TrackProperty::Active) return values[lo];
    const float span = times[hi] - times[lo];
    const float t = span > 0 ? (time - times[lo]) / span : 1.0f;
    return values[lo] + (values[hi] - values[lo]) * t;
}

// The returned reference points into `tracks`, so adding another track may invalidate it: finish
// one track's keys before starting the next.
AnimationTrack& AnimationClip::AddTrack(std::string path, TrackProperty property) {
    AnimationTrack& track = tracks.emplace_back();
    track.path = std::move(path);
    track.property = property;
    return track;
}

AnimationTrack& AnimationClip::LocalPosition(std::string path) { return AddTrack(std::move(path), TrackProperty::LocalPosition); }
AnimationTrack& AnimationClip::LocalEuler(std::string path) { return AddTrack(std::move(path), TrackProperty::LocalEuler); }
AnimationTrack& AnimationClip::LocalScale(std::string path) { return AddTrack(std::move(path), TrackProperty::LocalScale); }
AnimationTrack& AnimationClip::Active(std::string path) { return AddTrack(std::move(path), TrackProperty::Active); }

AnimationTrack& AnimationClip::Float(std::string path, std::string propertyName, FloatSetter setter) {
    AnimationTrack& track = AddTrack(std::move(path), TrackProperty::Float);
    track.propertyName = std::move(propertyName);
    track.floatSetter = std::move(setter);
    return track;
}

AnimationTrack& AnimationClip::Colour(std::string path, std::string propertyName, ColourSetter setter) {
    AnimationTrack& track = AddTrack(std::move(path), TrackProperty::Colour);
    track.propertyName = std::move(propertyName);
    track.colourSetter = std::move(setter);
    return track;
}

AnimationClip& AnimationClip::AddEvent(float time, Action action) {
    // Searching for the first later event puts a new one behind those with the same time, which
    // keeps their order of adding.
    const auto at = std::upper_bound(events.begin(), events.end(), time,
                                     [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(at, AnimationEvent{time, std::move(action)});
    return *this;
}

std::string AnimationClip::Problem() const {
    // The finite test also refuses NaN, which would pass `length < 0`. Zero is accepted.
    if (!std::isfinite(length) || length < 0) return fmt::format("length {} is not a duration", length);
    for (const AnimationTrack& track : tracks) {
        const std::string where = track.path.empty() ? std::string("the object itself") : "\"" + track.path + "\"";
        if (track.times.empty()) return fmt::format("the track on {} has no keys", where);
        if (track.times.size() != track.values.size())
            return fmt::format("the track on {} has {} times for {} values", where, track.times.size(), track.values.size());
        // Equal neighbouring times pass; only a step backwards would mislead the binary search in
        // Sample.
        if (!std::is_sorted(track.times.begin(), track.times.end()))
            return fmt::format("the keys of the track on {} are out of time order", where);
        if (track.property == TrackProperty::Float && !track.floatSetter)
            return fmt::format("the float track \"{}\" on {} has no setter", track.propertyName, where);
        if (track.property == TrackProperty::Colour && !track.colourSetter)
            return fmt::format("the colour track \"{}\" on {} has no setter", track.propertyName, where);
    }
    // Playback stops at the first event not yet due, so a late event placed ahead of an early one
    // would hold it back.
    if (!std::is_sorted(events.begin(), events.end(), [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; }))
        return "the events are out of time order";
    // The range is tested positively and then negated so that a NaN time is reported too. For a
    // length of 0.5, an event at 0.5 passes and one at 0.6 does not.
    for (const AnimationEvent& e : events)
        if (!(e.time >= 0 && e.time <= length)) return fmt::format("an event at {} s lies outside the clip (0 to {} s)", e.time, length);
    return {};
}

}  // namespace engine
