// SdlLinkOpener.cpp -- the SDL_OpenURL call behind the link list.
#include "engine/backend/sdl/SdlLinkOpener.h"

#include <SDL.h>

#include "engine/log/Log.h"

namespace Engine {

bool SdlLinkOpener::Open(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log::Error("SdlLinkOpener::Open: '" + url + "' refused (only web addresses are opened)");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("the link " + url + " could not be opened: " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace Engine
