// GameManager.cpp -- the start-up order and the popup rules.
#include "startup/GameManager.h"

#include "startup/ConstValues.h"

namespace Game::Managers {

namespace {
bool ShowsRopePopups(int tripleRopeGroup) { return tripleRopeGroup == 1 || tripleRopeGroup == 3; }
}  // namespace

bool GameManager::ShouldOpenRateUs(int levelId) { return levelId == ConstValues::RateUsLevel; }

RopePopup GameManager::RopePopupFor(int levelId, int tripleRopeGroup) {
    if (!ShowsRopePopups(tripleRopeGroup)) return RopePopup::None;
    if (levelId == ConstValues::DoubleRopeLevel) return RopePopup::DoubleRope;
    if (levelId == ConstValues::TripleRopeLevel) return RopePopup::TripleRope;
    return RopePopup::None;
}

bool GameManager::ShouldOpenNewCharacter(int levelId, int tripleRopeGroup) {
    return !ShowsRopePopups(tripleRopeGroup) && levelId % 5 == 0 && levelId != 1;
}

}  // namespace Game::Managers
