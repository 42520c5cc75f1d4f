// MainMenu_AB.h -- the main menu of the alternative interface variant: the shared menu, no magnet.
#pragma once

#include "ui/MainMenuBase.h"

namespace Game::UI::Views {

/// View type MainMenu_AB, shown at scene start for every "ui_v0" group but 1. Moves the variant's
/// coin display `_moneyPanel` under itself when it opens; its in-game display has the magnet instead.
class MainMenu_AB : public MainMenuBase {
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    Engine::Node* CoinDisplay() const override { return _moneyPanel; }

private:
    Engine::Node* _moneyPanel = nullptr;
};

}  // namespace Game::UI::Views
