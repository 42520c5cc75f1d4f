// RopeSystem.cpp -- the ordered list of live ropes and their fixed step.
#include "engine/rope/RopeSystem.h"

#include <algorithm>

#include "engine/rope/Rope.h"

namespace Engine {

RopeSystem::RopeSystem(World&) {
    _ropes.reserve(ReservedRopes);
}

RopeSystem::~RopeSystem() {
    for (Rope* rope : _ropes) rope->_system = nullptr;
}

void RopeSystem::OnFixedStep(float fixedSeconds) {
    for (Rope* rope : _ropes) rope->Step(fixedSeconds);
}

void RopeSystem::Add(Rope& rope) {
    if (std::find(_ropes.begin(), _ropes.end(), &rope) == _ropes.end()) _ropes.push_back(&rope);
}

void RopeSystem::Remove(Rope& rope) {
    // Erase, not swap: the stepping order stays the enabling order.
    _ropes.erase(std::remove(_ropes.begin(), _ropes.end(), &rope), _ropes.end());
}

}  // namespace Engine
