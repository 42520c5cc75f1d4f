// BNUtils.cpp -- level id storage, log lines and transform setters.
#include "startup/BNUtils.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "obstacles/ObstacleLookup.h"

namespace Helpers {

// Gathers helpers shared by the rest of the game. The level id is read from and written to
// PlayerPrefs under one key, and can be turned into text for analytics. The header's Log templates
// pass through WriteLine(), and the axis setters pass through ReplaceAxis(), differing only in the
// axis and the getter and setter they hand over.
int BNUtils::GetLevelId() { return Engine::PlayerPrefs::GetInt(LevelIdKey, 1); }

void BNUtils::SetLevelId(int levelId) { Engine::PlayerPrefs::SetInt(LevelIdKey, levelId); }

std::string BNUtils::ConvertLevelId(int levelId) {
    // Widened before multiplying, because a 32-bit int would overflow from level 2147484 on; level
    // 3000000 gives "3000000001".
    return std::to_string(static_cast<long long>(levelId) * 1000 + 1);
}

void BNUtils::WriteLine(const std::string& typeName, std::string_view message, const Engine::Object*) {
    // One buffer for every line: a log line of an event costs no allocation once it has grown.
    thread_local std::string line;
    // Empties the text but keeps the grown buffer; each thread has its own, so lines from two
    // threads cannot mix in it.
    line.clear();
    line += typeName;
    line += " => ";
    line += message;
    Engine::Log::Write(line);
}

namespace {

using Engine::Node;
using Engine::Vector3;

// Reads the whole vector, replaces one component and writes it back, so the other two return as
// they were read. Getter and setter must belong to the same space, or world values would be stored
// as local ones. Axis 0 is x, 1 is y and any other value is z: with (1, 2, 3), axis 1 and value 9,
// the setter gets (1, 9, 3).
template <class Get, class Set>
void ReplaceAxis(Node& node, int axis, float value, Get get, Set set) {
    Vector3 v = (node.*get)();
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
    (node.*set)(v);
}

}  // namespace

void BNUtils::SetPositionX(Node& node, float value) { ReplaceAxis(node, 0, value, &Node::Position, &Node::SetPosition); }
void BNUtils::SetPositionY(Node& node, float value) { ReplaceAxis(node, 1, value, &Node::Position, &Node::SetPosition); }
void BNUtils::SetPositionZ(Node& node, float value) { ReplaceAxis(node, 2, value, &Node::Position, &Node::SetPosition); }

void BNUtils::SetLocalPositionX(Node& node, float value) {
    ReplaceAxis(node, 0, value, &Node::LocalPosition, &Node::SetLocalPosition);
}
void BNUtils::SetLocalPositionY(Node& node, float value) {
    ReplaceAxis(node, 1, value, &Node::LocalPosition, &Node::SetLocalPosition);
}
void BNUtils::SetLocalPositionZ(Node& node, float value) {
    ReplaceAxis(node, 2, value, &Node::LocalPosition, &Node::SetLocalPosition);
}

void BNUtils::SetEulerX(Node& node, float degrees) { ReplaceAxis(node, 0, degrees, &Node::EulerAngles, &Node::SetEulerAngles); }
void BNUtils::SetEulerY(Node& node, float degrees) { ReplaceAxis(node, 1, degrees, &Node::EulerAngles, &Node::SetEulerAngles); }
void BNUtils::SetEulerZ(Node& node, float degrees) { ReplaceAxis(node, 2, degrees, &Node::EulerAngles, &Node::SetEulerAngles); }

void BNUtils::SetLocalEulerX(Node& node, float degrees) {
    ReplaceAxis(node, 0, degrees, &Node::LocalEulerAngles, &Node::SetLocalEulerAngles);
}
void BNUtils::SetLocalEulerY(Node& node, float degrees) {
    ReplaceAxis(node, 1, degrees, &Node::LocalEulerAngles, &Node::SetLocalEulerAngles);
}
void BNUtils::SetLocalEulerZ(Node& node, float degrees) {
    ReplaceAxis(node, 2, degrees, &Node::LocalEulerAngles, &Node::SetLocalEulerAngles);
}

Game::Obstacles::ObstacleBase* BNUtils::IsCollideWithEnemy(Engine::Node& node) {
    return Game::Obstacles::ObstacleLookup::IsCollideWithEnemy(node);
}

int BNUtils::GetKeyboardHeight(bool) { return 0; }

float BNUtils::GetKeyboardHeightRatio(bool includeInput) {
    // No display height to divide by off phones; the height itself is 0 there.
    return std::clamp(static_cast<float>(GetKeyboardHeight(includeInput)), 0.0f, 1.0f);
}

}  // namespace Helpers
