// AnimationClip.h -- keyframe tracks that move child nodes, sampled with linear interpolation.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Vector3.h"

namespace Engine {

class AnimationDataReader;

/// The local transform channel a track drives.
enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale };

/// One clip of an animator controller: per child node path ("Palm", "Hand/Index"), a track of keys
/// for one property. Times are seconds from the clip start; the clip lasts until its latest key.
class AnimationClip {
public:
    struct Key {
        float Time = 0;
        Vector3 Value;
    };

    struct Track {
        std::string Path;
        AnimatedProperty Property = AnimatedProperty::LocalPosition;
        std::vector<Key> Keys;  // at least one, times strictly increasing
        size_t Binding = 0;     // slot in the controller's binding list
        std::string Pointer;    // where the track sits in its file, for messages
    };

    std::string Name;
    std::vector<Track> Tracks;
    float Duration = 0;

    /// The value at `seconds`: the first key's before it, the last key's after it, linear between.
    static Vector3 Sample(const std::vector<Key>& keys, float seconds);

    /// Reads {"tracks": [{"path", "property", "keys": [{"time", "value": [x, y, z]}]}]} at `pointer`.
    /// False when the reader failed (its error names the member).
    static bool Read(const nlohmann::json& data, const std::string& pointer, AnimationDataReader& reader,
                     AnimationClip& out);

    /// "localPosition", "localEulerAngles", "localScale".
    static const char* PropertyName(AnimatedProperty property);
};

}  // namespace Engine
