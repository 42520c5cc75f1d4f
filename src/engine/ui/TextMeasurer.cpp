// TextMeasurer.cpp -- the installed measurer and its generation.
#include "engine/ui/TextMeasurer.h"

#include "engine/ui/HeadlessTextMeasurer.h"

namespace Engine::UI {

namespace {

// Holds the installed measurer and a counter that SetCurrent raises even for the same pointer. The
// counter starts at 1, so a cache starting at 0, as in Text, begins stale.
const HeadlessTextMeasurer HeadlessDefault;
const TextMeasurer* Installed = nullptr;
uint32_t InstalledGeneration = 1;

}  // namespace

const TextMeasurer& TextMeasurer::Current() { return Installed ? *Installed : HeadlessDefault; }

void TextMeasurer::SetCurrent(const TextMeasurer* measurer) {
    Installed = measurer;
    ++InstalledGeneration;
}

uint32_t TextMeasurer::Generation() { return InstalledGeneration; }

}  // namespace Engine::UI
