// AutomationStateHash.cpp -- one number for what a run looks like now: positions, healths and views.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "app/Automation.h"
#include "app/Session.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "hook/Hook.h"
#include "hook/HookBehaviour.h"
#include "hook/PlayerController.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "levels/LevelWave.h"
#include "obstacles/ObstacleBase.h"
#include "startup/BNUtils.h"
#include "ui/GameView.h"
#include "ui/ViewBase.h"

namespace App {

namespace {

/// 64-bit FNV-1a over the values fed in. Floats go in by their bits: two runs that agree only to
/// some decimals have already parted.
class Fnv1a {
public:
    // The closing zero byte marks where a text ends, so "ab" then "c" hashes differently from "a"
    // then "bc".
    void Add(std::string_view text) {
        for (char c : text) Byte(static_cast<uint8_t>(c));
        Byte(0);
    }
    // A bare string literal would land in this overload, because pointer to bool beats the
    // conversion to string_view.
    void Add(bool value) { Byte(value ? 1 : 0); }
    void Add(int64_t value) {
        // Takes the low byte first by shifting, so the result does not depend on the machine's
        // byte order: 258 feeds 2, 1 and six zeros.
        for (int i = 0; i < 8; ++i) Byte(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
    }
    void Add(float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        // The bits are widened to eight bytes like any integer. As bits count and not values, 0.0
        // and -0.0 hash differently.
        Add(static_cast<int64_t>(bits));
    }
    void Add(const Engine::Vector3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    uint64_t Value() const { return _hash; }

private:
    void Byte(uint8_t byte) {
        // The xor must come before the multiplication, which wraps modulo 2^64 by the rules of
        // unsigned arithmetic.
        _hash ^= byte;
        _hash *= 0x100000001b3ull;
    }
    uint64_t _hash = 0xcbf29ce484222325ull;
};

}  // namespace

// The order of the Add calls is part of the result: moving, adding or dropping one changes the
// hash, so only hashes made by the same sequence can be compared.
std::string Automation::StateHash() const {
    Engine::World& world = _session.World();
    Fnv1a hash;
    hash.Add(world.ActiveScene().Name());
    hash.Add(static_cast<int64_t>(Helpers::BNUtils::GetLevelId()));
    if (const Engine::Camera* camera = Engine::Camera::Main()) hash.Add(camera->GetNode().Position());

    if (auto* levelManager = _levelManager.Get(world); levelManager && levelManager->CurrentLevel) {
        // Every wave of the level gives its two flags, but only the current one gives its
        // obstacles.
        for (const auto* wave : levelManager->CurrentLevel->Waves()) {
            hash.Add(wave->IsWaveStarted);
            hash.Add(wave->WaveCompleted);
        }
        if (const auto* wave = levelManager->CurrentLevel->CurrentWave)
            for (const auto& handle : wave->AllObstacles) {
                const Game::Obstacles::ObstacleBase* obstacle = handle.Get();
                // A handle that no longer leads to an obstacle adds nothing.
                if (!obstacle) continue;
                hash.Add(obstacle->GetNode().Name());
                hash.Add(obstacle->IsDead);
                hash.Add(obstacle->IsHooked);
                hash.Add(obstacle->GetNode().Position());
            }
    }
    if (const auto* behaviour = _hookBehaviour.Get(world))
        for (const Game::Hook::Hook* hook : behaviour->Hooks()) {
            if (!hook) continue;
            // Goes in by number, so renumbering the phases changes the hash.
            hash.Add(static_cast<int64_t>(hook->Phase()));
            hash.Add(hook->GetNode().Position());
            // Only whether something is held: the pointer itself could differ between two
            // identical runs.
            hash.Add(hook->HookedObstacle != nullptr);
        }
    if (const auto* player = _player.Get(world)) {
        hash.Add(player->Health);
        hash.Add(player->IsDead);
        hash.Add(player->PlayerIdleTimer);
        hash.Add(player->GetNode().Position());
    }
    if (auto* gameView = _gameView.Get(world))
        for (size_t i = 0; i < gameView->ViewCount(); ++i)
            if (const auto* view = gameView->ViewAt(i)) {
                // Views go in by list order, so the same views in another order give another hash.
                hash.Add(static_cast<int64_t>(view->ViewType));
                hash.Add(view->IsOpen);
                hash.Add(view->GetNode().ActiveInHierarchy());
            }

    // Sixteen hex digits and the terminator. Zero padding keeps the length fixed: a value of 255
    // gives fourteen zeros and "ff".
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash.Value()));
    return text;
}

}  // namespace App
