// PopupSteps.h -- the popups' shared idiom: elements to scale 0, then pop-ins or pop-outs at start delays.
#pragma once

#include <initializer_list>

#include "engine/tween/Tween.h"

namespace Engine {
class Component;
class Node;
}  // namespace Engine

namespace Game::UI::Views {

/// One element of a popup's timeline and its start delay (seconds from the common start). A null
/// element is skipped, so a layout may leave out what it does not show.
struct PopStep {
    Engine::Node* Element;
    float Delay;
};

class PopupSteps {
public:
    PopupSteps() = delete;

    /// The node of `component`, nullptr for none.
    static Engine::Node* NodeOf(Engine::Component* component);
    /// Every given element to scale 0.
    static void Shrink(std::initializer_list<Engine::Node*> elements);
    /// A pop-in (0 -> 1, 0.2 s, OutBack) of each element at its delay.
    static void InsertPopIns(Engine::Sequence& sequence, std::initializer_list<PopStep> steps);
    /// A pop-out (-> 0, 0.2 s, InBack) of each element at its delay.
    static void InsertPopOuts(Engine::Sequence& sequence, std::initializer_list<PopStep> steps);
};

}  // namespace Game::UI::Views
