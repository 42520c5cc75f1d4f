// ConstValues.h -- the game's named constants: A/B test names and the levels of the start-up popups.
#pragma once

namespace Game {

struct ConstValues {
    /// Decides between the double/triple-rope popups and the new-character popup.
    static constexpr const char* TripleRopeAB = "triple_rope_v1";
    /// Chooses between the main and the alternative layouts.
    static constexpr const char* UIAb = "ui_v0";
    /// The success screen's next button.
    static constexpr const char* NextButtonAB = "next_button_v0";
    static constexpr int RateUsLevel = 2;
    static constexpr int DoubleRopeLevel = 10;
    static constexpr int TripleRopeLevel = 15;
};

}  // namespace Game
