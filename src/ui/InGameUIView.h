// InGameUIView.h -- the in-game display of the main interface variant: the skip button.
#pragma once

#include "ui/InGameViewBase.h"

namespace Game::UI::Views {

/// View type InGame; acts only for "ui_v0" group 1.
class InGameUIView : public InGameViewBase {
protected:
    int Group() const override { return 1; }
};

}  // namespace Game::UI::Views
