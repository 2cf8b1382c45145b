#pragma once
// An animation clip: keyframe tracks and timed events, as plain data. One clip is shared (through
// std::shared_ptr<const AnimationClip>) by every animator and clip player that plays it, and by
// every copy of their objects.
//
//   auto open = std::make_shared<AnimationClip>();
//   open->length = 0.5f;
//   open->LocalEuler("Lid/Hinge").Key(0, {0, 0, 0}).Key(0.5f, {-90, 0, 0});
//   open->AddEvent(0.5f, Action::OnObject<&NailBoard::Opened>());
//
// Tracks address a descendant of the animated object by a path of names ("" is the object itself).
// Values between keys are interpolated linearly (or held, for step tracks); before the first key
// the first value holds, after the last key the last one.

#include "engine/core/action.hpp"
#include "engine/core/math.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Object;

enum class TrackProperty : std::uint8_t {
    LocalPosition,
    LocalEuler,  // degrees, each component interpolated on its own (a key of 360 spins a full turn)
    LocalScale,
    Active,      // always held from key to key; on at values >= 0.5
    Float,       // through the track's floatSetter
    Colour,      // through the track's colourSetter
};

enum class TrackInterpolation : std::uint8_t { Linear, Step };

// Sets a float or a colour somewhere on the target object (a material's alpha, a light's range...).
using FloatSetter = std::function<void(Object&, float)>;
using ColourSetter = std::function<void(Object&, Color)>;

struct AnimationTrack {
    std::string path;  // from the animated object: "" is itself, "Lid/Hinge" a descendant
    TrackProperty property = TrackProperty::LocalPosition;
    TrackInterpolation interpolation = TrackInterpolation::Linear;
    std::string propertyName;  // for Float and Colour tracks: what the setter sets (messages, tools)
    FloatSetter floatSetter;
    ColourSetter colourSetter;
    std::vector<float> times;  // increasing
    std::vector<Vec4> values;  // one per time; vectors use xyz, floats x, colours rgba

    // Adds a key, kept in time order (a key at an existing time replaces it).
    AnimationTrack& Key(float time, const Vec4& value);
    AnimationTrack& Key(float time, const Vec3& value) { return Key(time, Vec4(value, 0)); }
    AnimationTrack& Key(float time, float value) { return Key(time, Vec4(value, 0, 0, 0)); }
    AnimationTrack& Key(float time, bool on) { return Key(time, Vec4(on ? 1.0f : 0.0f, 0, 0, 0)); }
    AnimationTrack& Key(float time, const Color& value) { return Key(time, value.ToVec4()); }
    AnimationTrack& Stepped() {
        interpolation = TrackInterpolation::Step;
        return *this;
    }

    // The value at a time (needs at least one key).
    Vec4 Sample(float time) const;
};

struct AnimationEvent {
    float time = 0;
    Action action;  // run for the animated object: Action::OnObject reaches its components
};

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // in time order (equal times keep the order they were added)

    AnimationTrack& LocalPosition(std::string path = {});
    AnimationTrack& LocalEuler(std::string path = {});
    AnimationTrack& LocalScale(std::string path = {});
    AnimationTrack& Active(std::string path = {});
    AnimationTrack& Float(std::string path, std::string propertyName, FloatSetter setter);
    AnimationTrack& Colour(std::string path, std::string propertyName, ColourSetter setter);
    AnimationTrack& AddTrack(std::string path, TrackProperty property);

    // An event at a time from 0 to length; an event at `length` runs when the clip ends (and at
    // the end of every loop).
    AnimationClip& AddEvent(float time, Action action);

    // Why the clip cannot play as authored (a negative length, a track without keys or without
    // its setter, keys out of order, an event outside the clip), or empty when it is sound.
    std::string Problem() const;
};

}  // namespace engine
