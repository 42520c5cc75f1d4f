// AudioItem.h -- one sound the audio manager can play: its type, its clip and its volume.
#pragma once

#include <memory>
#include <string>

#include "audio/AudioType.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace Game::Audio {

/// Lives under the AudioManager's object; several items may share a type (variants). Authored as
/// {"type": "AudioItem", "AudioType": "GunShot", "AudioClip": "gunshot", "Volume": 0.8}, the clip
/// named from the world's clip library.
class AudioItem : public Engine::Component {
public:
    // Qualified: inside this class the bare names mean the fields.
    Game::Audio::AudioType AudioType = Game::Audio::AudioType::None;
    std::shared_ptr<const Engine::AudioClip> AudioClip;
    float Volume = 1;

    /// Looks the authored clip name up in the clip library, once; a name the library lacks is
    /// logged and leaves AudioClip empty. Safe to call before Awake.
    void ResolveClip();
    const std::string& ClipName() const { return _clipName; }

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void Awake() override { ResolveClip(); }

private:
    std::string _clipName;
    bool _clipLookedUp = false;
};

}  // namespace Game::Audio
