// SdlLinkOpener.h -- hands the game's link addresses to the desktop's browser through SDL.
#pragma once

#include <string>

namespace Engine {

/// The platform opener for Links (see Links::SetOpener). Uses SDL_OpenURL, never a shell. SDL reports
/// success even when nothing on the desktop can open the address, so a true proves little.
class SdlLinkOpener {
public:
    SdlLinkOpener() = delete;

    /// Only http and https addresses are passed on; anything else is logged and refused.
    static bool Open(const std::string& url);
};

}  // namespace Engine
