// LevelGenerator.h -- a marker component that level data may carry; it has no fields or behaviour.
#pragma once

#include "engine/scene/Component.h"

namespace Game::LevelSystem {

class LevelGenerator : public Engine::Component {};

}  // namespace Game::LevelSystem
