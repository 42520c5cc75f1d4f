// ViewType.cpp -- names of the view types, in value order.
#include "ui/ViewType.h"

#include <iterator>

namespace Game::UI {

namespace {
// Maps view types to their data names by position: the entry at index 3 names the type with value
// 3.
const char* const NameList[] = {
    "Main",       "LevelSuccess", "LevelFail",  "Shop",       "Customize",
    "NewShop",    "KeyView",      "ChestView",  "NewItemUnlock", "InGame",
    "DoubleRope", "Settings",     "RateUs",     "TripleRope", "NewCharacterUnlocked",
    "MainMenu_AB", "InGame_AB",   "KeyView_AB", "NewSkinUnlocked", "Advert",     "Consent",
};
constexpr int NameCount = static_cast<int>(std::size(NameList));
// Compares the count only, 21 names for values 0 to 20; swapped names would still build. A type
// added after Consent must replace it here.
static_assert(NameCount == static_cast<int>(ViewType::Consent) + 1, "one name per view type");
}  // namespace

const Engine::EnumNames ViewTypeNames{NameList, NameCount};

const char* ViewTypeName(ViewType type) {
    const int value = static_cast<int>(type);
    return value >= 0 && value < NameCount ? NameList[value] : "Undefined";
}

}  // namespace Game::UI
