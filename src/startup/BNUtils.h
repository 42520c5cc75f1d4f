// BNUtils.h -- shared helpers: the persisted level id, game log lines, random picks, one-axis setters.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/TypeName.h"
#include "engine/scene/Node.h"

namespace Game::Obstacles {
class ObstacleBase;
}

namespace Helpers {

class BNUtils {
public:
    static constexpr const char* LevelIdKey = "level_id";

    /// The 1-based number of the level the player is on; 1 when none is stored.
    static int GetLevelId();
    static void SetLevelId(int levelId);
    /// The analytics id of a level's first stage: levelId × 1000 + 1 as decimal text (7 gives "7001").
    static std::string ConvertLevelId(int levelId);

    /// One game log line: the class name of `type`'s run-time type, " => ", then `message`.
    /// `context` names the scene object the line is about; it is not part of the line.
    template <class T>
    static void Log(const T& type, std::string_view message, const Engine::Object* context = nullptr) {
        WriteLine(Engine::TypeNameOf(type), message, context);
    }
    /// The line of a missing message: the class name and " => ", nothing after.
    template <class T>
    static void Log(const T& type, std::nullptr_t, const Engine::Object* context = nullptr) {
        WriteLine(Engine::TypeNameOf(type), std::string_view(), context);
    }

    /// A uniformly chosen element; none for an empty list.
    template <class T>
    static std::optional<T> RandomElement(const std::vector<T>& list) {
        if (list.empty()) return std::nullopt;
        return list[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))];
    }
    /// A uniformly chosen element, removed from the list (its first equal element); none when empty.
    template <class T>
    static std::optional<T> RandomRemoveElement(std::vector<T>& list) {
        std::optional<T> picked = RandomElement(list);
        if (!picked) return std::nullopt;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (*it == *picked) {
                list.erase(it);
                break;
            }
        return picked;
    }

    /// The obstacle on this node, else the nearest one on its ancestors; none when the chain has none.
    static Game::Obstacles::ObstacleBase* IsCollideWithEnemy(Engine::Node& node);

    static void SetPositionX(Engine::Node& node, float value);
    static void SetPositionY(Engine::Node& node, float value);
    static void SetPositionZ(Engine::Node& node, float value);
    static void SetLocalPositionX(Engine::Node& node, float value);
    static void SetLocalPositionY(Engine::Node& node, float value);
    static void SetLocalPositionZ(Engine::Node& node, float value);
    static void SetEulerX(Engine::Node& node, float degrees);
    static void SetEulerY(Engine::Node& node, float degrees);
    static void SetEulerZ(Engine::Node& node, float degrees);
    static void SetLocalEulerX(Engine::Node& node, float degrees);
    static void SetLocalEulerY(Engine::Node& node, float degrees);
    static void SetLocalEulerZ(Engine::Node& node, float degrees);

    /// Pixels of the screen covered by an on-screen keyboard. Desktop and headless builds have none,
    /// so this is 0; a phone back end would ask its platform.
    static int GetKeyboardHeight(bool includeInput);
    /// GetKeyboardHeight over the display height, clamped to 0..1.
    static float GetKeyboardHeightRatio(bool includeInput);

private:
    static void WriteLine(const std::string& typeName, std::string_view message, const Engine::Object* context);
};

}  // namespace Helpers
