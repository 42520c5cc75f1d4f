// ViewButtons.h -- the controls of a view that a player could press right now, with their roles.
#pragma once

#include <string>
#include <vector>

#include "ui/ButtonRole.h"

namespace Engine {
class Node;
}

namespace Game::UI::Views {

class ViewBase;

/// One control: the view's field that refers to it (as the automation `click` command names it).
struct ViewButton {
    std::string Element;
    ButtonRole Role = ButtonRole::Plain;
    const Engine::Node* Node = nullptr;
};

/// Appends the view's controls (its button and tap-area fields, and each button of a list field as
/// "<field>[<index>]") that are shown and would act on a
/// press: active, with a rectangle of some size on screen, and interactable (a button) or enabled (a
/// tap area). Each carries the role the view gives it.
void ListShownButtons(ViewBase& view, std::vector<ViewButton>& out);

}  // namespace Game::UI::Views
