// PopupSteps.cpp -- scaling a popup's elements away and placing their pop-ins and pop-outs.
#include "ui/PopupSteps.h"

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "ui/ViewAnimations.h"

namespace Game::UI::Views {

// Turns optional popup elements into nodes, sets them to scale 0 and places their tweens in a
// sequence owned by the caller. A null is skipped at each step, so a caller can list optional
// controls without testing them first.
Engine::Node* PopupSteps::NodeOf(Engine::Component* component) { return component ? &component->GetNode() : nullptr; }

void PopupSteps::Shrink(std::initializer_list<Engine::Node*> elements) {
    for (Engine::Node* element : elements)
        if (element) element->SetLocalScale({0, 0, 0});
}

void PopupSteps::InsertPopIns(Engine::Sequence& sequence, std::initializer_list<PopStep> steps) {
    // The delay comes from the step, not its place in the list, so steps may overlap.
    for (const PopStep& step : steps)
        if (step.Element) sequence.Insert(step.Delay, ViewAnimations::PopIn(*step.Element, 1));
}

void PopupSteps::InsertPopOuts(Engine::Sequence& sequence, std::initializer_list<PopStep> steps) {
    for (const PopStep& step : steps)
        if (step.Element) sequence.Insert(step.Delay, ViewAnimations::PopOut(*step.Element, 1));
}

}  // namespace Game::UI::Views
