// AudioItem.cpp -- the authored fields of a sound and the lookup of its clip.
#include "audio/AudioItem.h"

#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace Game::Audio {

// Ties a sound item to its clip through a name. VisitFields exchanges the name with the data, and
// ResolveClip later turns it into a clip, trying the library once per name. A clip that is already
// set wins, and its name replaces the stored one.
void AudioItem::ResolveClip() {
    if (AudioClip) {
        _clipName = AudioClip->Name();
        return;
    }
    if (_clipLookedUp || _clipName.empty()) return;
    _clipLookedUp = true;
    AudioClip = GetWorld().GetSystem<Engine::AudioSystem>().Clips().Find(_clipName);
    if (!AudioClip)
        Engine::Log::Error("AudioItem on '" + GetNode().Path() + "': AudioClip: no clip named \"" + _clipName +
                           "\" in the clip library");
}

void AudioItem::VisitFields(Engine::FieldVisitor& visitor) {
    int ordinal = AudioTypeOrdinal(AudioType);
    visitor.VisitEnum("AudioType", ordinal, AudioTypeOrdinalNames);
    AudioType = AudioTypeFromOrdinal(ordinal);

    std::string clipName = AudioClip ? AudioClip->Name() : _clipName;
    const std::string before = clipName;
    visitor.Visit("AudioClip", clipName);
    // Only a changed name drops the clip. Were the old clip kept, ResolveClip would copy its name
    // back over the new one; clearing the flag allows a fresh lookup.
    if (clipName != before) {
        AudioClip.reset();
        _clipName = clipName;
        _clipLookedUp = false;
    }
    visitor.Visit("Volume", Volume);
}

}  // namespace Game::Audio
