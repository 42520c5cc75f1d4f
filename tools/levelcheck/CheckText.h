// CheckText.h -- how the level checks write numbers, points and node paths in their messages.
#pragma once

#include <string>

#include "engine/math/Vector3.h"

namespace Engine {
class Node;
}

namespace Tools::LevelCheck {

/// To the centimetre, without trailing zeros ("1.5", "0", never "-0").
std::string Number(double value);
/// "(x, y, z)" in Numbers.
std::string Text(const Engine::Vector3& v);
/// The node's path below `root` ("Wave_1/Rifleman_1_2"); "Level" for the root itself.
std::string PathBelow(const Engine::Node& node, const Engine::Node& root);

}  // namespace Tools::LevelCheck
