// ComboUI.cpp -- the two counts of a combo and the badge's pop-and-shrink.
#include "hook/ComboUI.h"

#include <algorithm>
#include <string>

#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "levels/LevelWave.h"
#include "startup/BNCoroutine.h"
#include "startup/BNUtils.h"

namespace Game::UI::Models {

namespace {
// Counts how many must-die obstacles fall within a time window and shows the number on a badge.
// StartCombo records the living ones and starts a timer; when it fires, the drop in the count goes
// to EndCombo, which colours, labels and animates the badge. The colours come from hex strings
// that VisitFields reads and ParseColors converts. The badge's sequence is shared state: a later
// combo kills the running one and starts over.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseHex(const std::string& text, Engine::Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Alpha starts at 1, so the seven-character form without alpha is opaque.
    float channels[4] = {0, 0, 0, 1};
    // Steps over pairs of digits after the '#'; the accepted lengths 7 and 9 guarantee that i + 1
    // exists. "#FF8000" gives 255, 128 and 0, or about 1, 0.5 and 0.
    for (size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        channels[channel] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    // Written after all pairs have parsed, so a bad string leaves `out` as it was; ParseColors
    // relies on this.
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// The living must-die obstacles of `wave`, without building a list.
int CountAlive(const LevelSystem::LevelWave* wave) {
    if (!wave) return 0;
    int count = 0;
    // A handle whose obstacle no longer exists yields null and counts as gone, like a dead one.
    for (const auto& handle : wave->AllObstacles)
        if (const Obstacles::ObstacleBase* obstacle = handle.Get(); obstacle && !obstacle->IsDead && obstacle->MustDead)
            ++count;
    return count;
}
}  // namespace

void ComboUI::Installer(Game::Managers::LevelManager* levelManager) { _levelManager = levelManager; }

void ComboUI::Inject(Engine::Di::Container& container) { container.Inject(*this, &ComboUI::Installer); }

// The smallest combo shown is 2, so 2 maps to index 0 and 3 to index 1, up to the last colour.
int ComboUI::ColorIndexFor(int comboCount) { return std::clamp(comboCount - 2, 0, ColorCount - 1); }

int ComboUI::CountActive() const {
    const LevelSystem::Level* level = _levelManager ? _levelManager->CurrentLevel : nullptr;
    return CountAlive(level ? level->CurrentWave : nullptr);
}

void ComboUI::StartCombo() {
    const int startEnemies = CountActive();
    Helpers::BNUtils::Log(*this, "Combo Start! - " + std::to_string(startEnemies), this);
    // The timer host outlives the scene; the badge may not.
    const Engine::Weak<ComboUI> self(this);
    // Each call captures its own starting count, so overlapping windows are counted separately.
    Helpers::CoroutineUtils::BNCoroutine::Instance().Timer(CountWindow, [self, startEnemies] {
        ComboUI* combo = self.Get();
        if (!combo) return;
        const int endEnemies = combo->CountActive();
        Helpers::BNUtils::Log(*combo, "Combo End! - " + std::to_string(endEnemies), combo);
        // With 5 alive at the start and 2 at the end the combo is 3. The wave is looked up again
        // at the end, so the difference can be negative if more are alive by then; EndCombo drops
        // anything below 2.
        combo->EndCombo(startEnemies - endEnemies);
    });
}

void ComboUI::EndCombo(int comboCount) {
    if (comboCount < 2 || !_comboImage) return;
    // Stops the previous animation before the scale is reset, so two sequences do not drive the
    // same badge.
    _sequence.Kill();
    Engine::Node& badge = _comboImage->GetNode();
    badge.SetActive(true);
    SetBadgeText("x" + std::to_string(comboCount));

    if (!_comboColors.empty()) {
        // Limited a second time by the list's real length, because the data may hold fewer colours
        // than ColorCount.
        const auto index = std::min(static_cast<size_t>(ColorIndexFor(comboCount)), _comboColors.size() - 1);
        _comboImage->SetColor(_comboColors[index]);
        if (_comboText) _comboText->SetColor(_comboColors[index]);
    }

    badge.SetLocalScale({0, 0, 0});
    Engine::Tween grow = Engine::DOScale(badge, BadgeScale, PopDuration);
    grow.SetEase(Engine::Ease::OutBack);
    Engine::Tween shrink = Engine::DOScale(badge, 0.0f, PopDuration);
    shrink.SetEase(Engine::Ease::InBack).SetDelay(HoldDuration);
    _sequence = Engine::Tweens::CreateSequence();
    // The shrink is placed where the growth ends, and its own delay holds the badge at full size
    // in between.
    _sequence.Insert(0, grow).Insert(PopDuration, shrink).SetLink(*this);
}

void ComboUI::SetBadgeText(const std::string& text) {
    if (_comboText) _comboText->SetText(text);
    if (!_comboImage) return;
    _badgeTexts.clear();
    _comboImage->GetNode().GetComponentsInChildren<Engine::UI::Text>(_badgeTexts, true);
    // The badge may carry further labels below the image; they get the same text, and _comboText
    // is skipped because it was set above.
    for (Engine::UI::Text* label : _badgeTexts)
        if (label != _comboText) label->SetText(text);
}

void ComboUI::ParseColors() {
    // White is the fallback: an entry that fails to parse keeps it, and the indices still match
    // the names.
    _comboColors.assign(_comboColorNames.size(), Engine::Color::White());
    for (size_t i = 0; i < _comboColorNames.size(); ++i)
        if (!ParseHex(_comboColorNames[i], _comboColors[i]))
            Helpers::BNUtils::Log(*this, "_comboColors[" + std::to_string(i) + "] is not a colour: '" +
                                             _comboColorNames[i] + "'", this);
    if (!_comboColorNames.empty() && _comboColorNames.size() < static_cast<size_t>(ColorCount))
        Helpers::BNUtils::Log(*this, "_comboColors has fewer than 4 entries; larger combos take the last", this);
}

void ComboUI::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Reference(visitor, "_comboImage", _comboImage);
    Engine::Fields::Reference(visitor, "_comboText", _comboText);
    const std::vector<std::string> before = _comboColorNames;
    visitor.Visit("_comboColors", _comboColorNames);
    // The loader writes the names; a state dump only reads them and must not log again.
    if (_comboColorNames != before || _comboColors.size() != _comboColorNames.size()) ParseColors();
}

}  // namespace Game::UI::Models
