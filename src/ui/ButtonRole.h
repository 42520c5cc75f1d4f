// ButtonRole.h -- what pressing a view's control costs or starts, as the view itself knows it.
#pragma once

#include <cstdint>

namespace Game::UI {

enum class ButtonRole : uint8_t {
    /// Acts at once, without an advert.
    Plain,
    /// Pays or acts only through a rewarded advert.
    Advert,
    /// Starts the level.
    Start,
    /// One mark of a rating (a star), listed from the lowest to the highest.
    Rating,
    /// Leaves the screen it is on, buying nothing (the market's back button).
    Back,
};

/// "plain", "advert", "start", "rating", "back".
const char* ButtonRoleName(ButtonRole role);

}  // namespace Game::UI
