// AudioClip.cpp -- construction of a clip.
#include "engine/audio/AudioClip.h"

#include <utility>

namespace Engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : _name(std::move(name)), _samples(std::move(samples)) {}

}  // namespace Engine
