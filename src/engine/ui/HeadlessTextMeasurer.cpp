// HeadlessTextMeasurer.cpp -- code point counting for the fixed advance.
#include "engine/ui/HeadlessTextMeasurer.h"

namespace Engine::UI {

float HeadlessTextMeasurer::Width(std::string_view utf8, float fontSize, bool) const {
    int glyphs = 0;
    for (unsigned char byte : utf8)
        if ((byte & 0xC0) != 0x80) ++glyphs;  // continuation bytes belong to the previous code point
    return static_cast<float>(glyphs) * fontSize * AdvancePerSize;
}

}  // namespace Engine::UI
