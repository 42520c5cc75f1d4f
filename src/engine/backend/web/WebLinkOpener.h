// WebLinkOpener.h -- outside links opened in a new browser tab.
#pragma once

#include <string>

namespace Engine {

/// Browsers open a new tab only during a user's gesture. The pointer reaches the UI's buttons inside
/// the touch or click handler itself, so a link button's press opens its page within that gesture.
class WebLinkOpener {
public:
    static void Open(const std::string& url);
};

}  // namespace Engine
