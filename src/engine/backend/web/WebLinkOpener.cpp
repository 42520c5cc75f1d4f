// WebLinkOpener.cpp -- window.open with no opener handed to the new page.
#include "engine/backend/web/WebLinkOpener.h"

#include <emscripten.h>

namespace Engine {

void WebLinkOpener::Open(const std::string& url) {
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
}

}  // namespace Engine
