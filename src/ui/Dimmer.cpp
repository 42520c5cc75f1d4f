// Dimmer.cpp -- the fade of the dimmer's image.
#include "ui/Dimmer.h"

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "startup/BNUtils.h"
#include "ui/UITweens.h"

namespace Helpers::UI {

// Looks up the Image beside it on each call and hands it to the tween helper; without one it logs
// the node's path and returns an empty handle.
Engine::Tween Dimmer::Fade(float value, float duration) {
    auto* image = GetNode().GetComponent<Engine::UI::Image>();
    if (!image) {
        BNUtils::Log(*this, "no Image on '" + GetNode().Path() + "' to fade", this);
        return {};
    }
    return UITweens::DOFade(*image, value, duration);
}

}  // namespace Helpers::UI
