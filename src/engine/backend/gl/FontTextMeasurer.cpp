// FontTextMeasurer.cpp -- advances and line spacing from the regular or bold font.
#include "engine/backend/gl/FontTextMeasurer.h"

#include "engine/backend/gl/TrueTypeFont.h"

namespace Engine {

float FontTextMeasurer::Width(std::string_view utf8, float fontSize, bool bold) const {
    const TrueTypeFont& font = bold && _bold ? *_bold : _regular;
    return font.Width(utf8, fontSize);
}

// Bold lines keep the regular spacing, so a label does not jump when a run turns bold.
float FontTextMeasurer::LineHeight(float fontSize) const { return _regular.LineHeight(fontSize); }

}  // namespace Engine
