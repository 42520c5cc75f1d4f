// ViewType.h -- the identity of every screen and popup of a play scene, as layouts store it.
#pragma once

#include <cstdint>

#include "engine/scene/FieldVisitor.h"

namespace Game::UI {

/// Stored as a 32-bit integer; the values are fixed because layouts and saved data carry them.
/// Both key counters carry KeyView: the menus find the counter of the active layout by that value.
/// KeyView_AB is kept for its number only; nothing looks it up.
enum class ViewType : int32_t {
    Main = 0,
    LevelSuccess = 1,
    LevelFail = 2,
    Shop = 3,
    Customize = 4,
    NewShop = 5,
    KeyView = 6,
    ChestView = 7,
    NewItemUnlock = 8,
    InGame = 9,
    DoubleRope = 10,
    Settings = 11,
    RateUs = 12,
    TripleRope = 13,
    NewCharacterUnlocked = 14,
    MainMenu_AB = 15,
    InGame_AB = 16,
    KeyView_AB = 17,
    NewSkinUnlocked = 18,
    /// The on-screen rewarded advert of windowed runs.
    Advert = 19,
    /// The publisher's consent screen as windowed runs show it.
    Consent = 20,
};

/// The value's name as written in data and log lines ("Shop" for 3); "Undefined" outside the table.
const char* ViewTypeName(ViewType type);

/// The names in value order, for Fields::Enum in VisitFields.
extern const Engine::EnumNames ViewTypeNames;

}  // namespace Game::UI
