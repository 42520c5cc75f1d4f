// AnimationClip.cpp -- clip sampling and the clip part of a controller file.
#include "engine/animation/AnimationClip.h"

#include <algorithm>

#include "engine/animation/AnimationDataReader.h"
#include "engine/scene/JsonFieldReader.h"

namespace Engine {

namespace {

// Turns the JSON of one clip into tracks of keys, and samples such keys at a given time.
// AnimationClip::Read hands each entry to ReadTrack, which hands each key to ReadKey; the first
// failure ends the whole read with false and leaves the output partly filled. Sample counts on the
// key order that reading enforces, so the two have to change together.
constexpr AnimatedProperty Properties[] = {AnimatedProperty::LocalPosition, AnimatedProperty::LocalEulerAngles,
                                           AnimatedProperty::LocalScale};

bool ReadKey(const nlohmann::json& data, const std::string& pointer, AnimationDataReader& reader,
             AnimationClip::Key& key) {
    if (!reader.ExpectObject(data, pointer, "a key object {\"time\", \"value\"}")) return false;
    if (!reader.CheckMembers(data, pointer, {"time", "value"}, "key")) return false;
    // Both members are looked up before either is tested; if both are missing, the reader keeps
    // the message about "time".
    const nlohmann::json* time = reader.Require(data, pointer, "time", "a key");
    const nlohmann::json* value = reader.Require(data, pointer, "value", "a key");
    return time && value && reader.ReadNonNegative(*time, JsonFieldReader::ChildPointer(pointer, "time"), key.Time) &&
           reader.ReadVector3(*value, JsonFieldReader::ChildPointer(pointer, "value"), key.Value);
}

bool ReadTrack(const nlohmann::json& data, const std::string& pointer, AnimationDataReader& reader,
               AnimationClip::Track& track) {
    if (!reader.ExpectObject(data, pointer, "a track object {\"path\", \"property\", \"keys\"}")) return false;
    if (!reader.CheckMembers(data, pointer, {"path", "property", "keys"}, "track")) return false;
    const nlohmann::json* path = reader.Require(data, pointer, "path", "a track");
    const nlohmann::json* property = reader.Require(data, pointer, "property", "a track");
    const nlohmann::json* keys = reader.Require(data, pointer, "keys", "a track");
    if (!path || !property || !keys) return false;
    track.Pointer = pointer;
    if (!reader.ReadName(*path, JsonFieldReader::ChildPointer(pointer, "path"), track.Path)) return false;

    const std::string propertyPointer = JsonFieldReader::ChildPointer(pointer, "property");
    std::string propertyName;
    if (!reader.ReadString(*property, propertyPointer, propertyName)) return false;
    bool known = false;
    // Names are matched through PropertyName, so the spelling accepted here and the one printed in
    // messages cannot drift apart. A new property needs an entry in Properties, a case in
    // PropertyName and a place in the message below.
    for (AnimatedProperty candidate : Properties)
        if (propertyName == AnimationClip::PropertyName(candidate)) {
            track.Property = candidate;
            known = true;
        }
    if (!known)
        return reader.Fail(propertyPointer, "expected \"localPosition\", \"localEulerAngles\" or \"localScale\", got '" +
                                                propertyName + "'");

    const std::string keysPointer = JsonFieldReader::ChildPointer(pointer, "keys");
    if (!reader.ExpectArray(*keys, keysPointer)) return false;
    // Read takes the last key of every track for the clip's length, so a track without keys must
    // not get past this point.
    if (keys->empty()) return reader.Fail(keysPointer, "expected at least one key");
    track.Keys.resize(keys->size());
    for (size_t i = 0; i < keys->size(); ++i) {
        const std::string keyPointer = JsonFieldReader::ChildPointer(keysPointer, i);
        if (!ReadKey((*keys)[i], keyPointer, reader, track.Keys[i])) return false;
        // Equal times are refused as well as falling ones: keys at 0, 0.5 and 0.5 fail at the
        // third. Sample divides by the gap between two neighbours, which this keeps above zero.
        // The first key may start later than 0.
        if (i > 0 && track.Keys[i].Time <= track.Keys[i - 1].Time)
            return reader.Fail(JsonFieldReader::ChildPointer(keyPointer, "time"),
                               "expected a time later than the previous key's");
    }
    return true;
}

}  // namespace

// Keys must be in rising time order, as ReadTrack leaves them. An empty list gives a default
// Vector3.
Vector3 AnimationClip::Sample(const std::vector<Key>& keys, float seconds) {
    if (keys.empty()) return {};
    // These two early returns leave only times strictly between the first and last key, so the
    // search below finds neither begin nor end, and both next and next - 1 can be dereferenced.
    if (seconds <= keys.front().Time) return keys.front().Value;
    if (seconds >= keys.back().Time) return keys.back().Value;
    // The first key after `seconds`; keys are few, a binary search keeps long tracks cheap too.
    auto next = std::upper_bound(keys.begin(), keys.end(), seconds,
                                 [](float time, const Key& key) { return time < key.Time; });
    const Key& after = *next;
    const Key& before = *(next - 1);
    // With keys at 0, 1 and 3 and seconds at 1.5, after is the key at 3, before is the key at 1,
    // and the fraction is 0.5 / 2 = 0.25. A time exactly on a key gives 0 and so that key's own
    // value.
    const float fraction = (seconds - before.Time) / (after.Time - before.Time);
    return Vector3::LerpUnclamped(before.Value, after.Value, fraction);
}

bool AnimationClip::Read(const nlohmann::json& data, const std::string& pointer, AnimationDataReader& reader,
                         AnimationClip& out) {
    if (!reader.ExpectObject(data, pointer, "a clip object {\"tracks\"}")) return false;
    if (!reader.CheckMembers(data, pointer, {"tracks"}, "clip")) return false;
    const nlohmann::json* tracks = reader.Require(data, pointer, "tracks", "a clip");
    if (!tracks) return false;
    const std::string tracksPointer = JsonFieldReader::ChildPointer(pointer, "tracks");
    if (!reader.ExpectArray(*tracks, tracksPointer)) return false;
    out.Tracks.resize(tracks->size());
    out.Duration = 0;
    for (size_t i = 0; i < tracks->size(); ++i) {
        const std::string trackPointer = JsonFieldReader::ChildPointer(tracksPointer, i);
        Track& track = out.Tracks[i];
        if (!ReadTrack((*tracks)[i], trackPointer, reader, track)) return false;
        // A node may have one track for each property, but not two for the same one. Only earlier
        // tracks are compared, so the error points at the later of the pair.
        for (size_t j = 0; j < i; ++j)
            if (out.Tracks[j].Path == track.Path && out.Tracks[j].Property == track.Property)
                return reader.Fail(trackPointer, "a second track for '" + track.Path + "' " +
                                                     PropertyName(track.Property) + " in this clip");
        // Keys rise in time, so the last one is the track's latest. Tracks ending at 0.8 and 1.2
        // give a duration of 1.2; a clip with no tracks keeps 0.
        out.Duration = std::max(out.Duration, track.Keys.back().Time);
    }
    return true;
}

const char* AnimationClip::PropertyName(AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::LocalPosition: return "localPosition";
        case AnimatedProperty::LocalEulerAngles: return "localEulerAngles";
        case AnimatedProperty::LocalScale: return "localScale";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "?";
}

}  // namespace Engine
