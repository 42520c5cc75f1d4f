// SpeechBubble.h -- keeps a hostage's "Help!" bubble turned towards the main camera.
#pragma once

#include "engine/scene/Component.h"

namespace Game::Hostage {

/// Every frame, after everything has moved, the node faces the main camera (its forward axis points
/// away from the camera, as a sign read from the front does). Without a camera it stays as it is.
class SpeechBubble : public Engine::Component {
public:
    void LateUpdate() override;
};

}  // namespace Game::Hostage
