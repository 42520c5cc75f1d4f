// Dimmer.h -- the full-screen image that fades the screen out before a scene change.
#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Helpers::UI {

/// Sits next to a full-screen Image; no fields of its own. Bound as a scene singleton.
class Dimmer : public Engine::Component {
public:
    /// Fades the image's alpha to `value` over `duration` seconds and returns the tween, on which the
    /// caller sets a delay and a completion action. Without an Image on the node: a log line and no
    /// tween (every call on the handle is then a no-op, so the completion never runs).
    Engine::Tween Fade(float value, float duration);
};

}  // namespace Helpers::UI
