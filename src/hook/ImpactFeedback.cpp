// ImpactFeedback.cpp -- the wave's deaths watched, and the hit-stop, shake and pulse of each kill.
#include "hook/ImpactFeedback.h"

#include <algorithm>

#include "engine/di/Container.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "hook/PlayerCameraController.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "levels/LevelWave.h"
#include "obstacles/ObstacleBase.h"

namespace Game::Hook {

namespace {

// Turns deaths and explosions into a stop of scaled time, a camera shake and a haptic pulse. Each
// stage start sends WatchWaves over the current level's waves, and Watch subscribes to obstacles
// it has not met. A death in a started wave reaches ObstacleKilled, which holds time and shakes
// the camera at once. The pulse instead waits in _pendingPulse, shared with Blast, until
// LateUpdate plays it and empties the slot.
int PulseWeight(Engine::HapticPulse pulse) { return static_cast<int>(pulse); }

}  // namespace

void ImpactFeedback::Installer(Game::Managers::LevelManager* levelManager,
                               Game::Controllers::PlayerCameraController* playerCameraController) {
    _levelManager = Engine::Weak<Game::Managers::LevelManager>(levelManager);
    _playerCameraController = Engine::Weak<Game::Controllers::PlayerCameraController>(playerCameraController);
    // Without a level manager no deaths are watched, but direct calls to Blast still work.
    if (!levelManager) return;
    const Engine::Weak<ImpactFeedback> self(this);
    levelManager->OnStageStarted.Subscribe(
        [self] {
            if (ImpactFeedback* feedback = self.Get()) feedback->WatchWaves();
        },
        this);
}

void ImpactFeedback::Inject(Engine::Di::Container& container) { container.Inject(*this, &ImpactFeedback::Installer); }

void ImpactFeedback::WatchWaves() {
    Game::Managers::LevelManager* levelManager = _levelManager.Get();
    Game::LevelSystem::Level* level = levelManager ? levelManager->CurrentLevel : nullptr;
    if (!level) return;
    for (Game::LevelSystem::LevelWave* wave : level->Waves()) Watch(*wave);
    // The current wave is one of them, unless it was set up by hand.
    if (level->CurrentWave) Watch(*level->CurrentWave);
}

// Subscribes only to the part of the list beyond Count: with 5 watched and 7 listed, entries 5 and
// 6 are added and Count becomes 7. This relies on the list growing at its end, since an obstacle
// inserted earlier would be passed over.
void ImpactFeedback::Watch(Game::LevelSystem::LevelWave& wave) {
    auto watched = std::find_if(_watched.begin(), _watched.end(), [&wave](const WatchedWave& w) { return w.Wave == &wave; });
    if (watched == _watched.end()) watched = _watched.insert(_watched.end(), WatchedWave{&wave, 0});
    // A revived wave starts again: what is watched already is not watched twice.
    const Engine::Weak<ImpactFeedback> self(this);
    const Engine::Weak<Game::LevelSystem::LevelWave> owner(&wave);
    for (size_t i = watched->Count; i < wave.AllObstacles.size(); ++i) {
        const Engine::Weak<Game::Obstacles::ObstacleBase>& handle = wave.AllObstacles[i];
        Game::Obstacles::ObstacleBase* obstacle = handle.Get();
        if (!obstacle) continue;
        // The handler holds weak handles because the feedback, the obstacle or the wave may be
        // gone when the event fires.
        obstacle->OnObstacleDead.Subscribe(
            [self, handle, owner] {
                ImpactFeedback* feedback = self.Get();
                const Game::Obstacles::ObstacleBase* dead = handle.Get();
                const Game::LevelSystem::LevelWave* from = owner.Get();
                // A body flung into a wave still waiting kills it unseen: no hit-stop for that.
                if (feedback && dead && from && from->IsWaveStarted) feedback->ObstacleKilled(*dead);
            },
            this);
    }
    watched->Count = wave.AllObstacles.size();
}

void ImpactFeedback::ObstacleKilled(const Game::Obstacles::ObstacleBase& obstacle) {
    const Game::Obstacles::ObstacleFamily family = obstacle.Family();
    if (family != Game::Obstacles::ObstacleFamily::Enemy && family != Game::Obstacles::ObstacleFamily::Boss) return;

    Engine::Time& time = GetWorld().GetTime();
    const double now = time.UnscaledTimeSinceStart();
    // Measured on the unscaled clock, as the hold stops scaled time. Each gap runs from the
    // previous kill, so kills at 10.0, 10.2 and 10.45 count 1, 2, 3, and one at 10.8 starts again
    // at 1.
    _streak = _streak > 0 && now - _lastKillTime < StreakWindow ? _streak + 1 : 1;
    _lastKillTime = now;
    const bool multiKill = _streak >= 2;

    time.Hold(multiKill ? MultiKillHoldSeconds : KillHoldSeconds, HoldFactor);
    if (Game::Controllers::PlayerCameraController* camera = _playerCameraController.Get()) {
        if (multiKill) camera->Shake(MultiKillShake, MultiKillShakeSeconds);
        else camera->Shake(KillShake, KillShakeSeconds);
    }
    const Engine::HapticPulse pulse = multiKill ? Engine::HapticPulse::Heavy : Engine::HapticPulse::Medium;
    // Only a stronger pulse replaces a waiting one, so a medium kill cannot weaken a blast's heavy
    // pulse. The comparison needs HapticPulse's values to rise with strength.
    if (!_pendingPulse || PulseWeight(pulse) > PulseWeight(*_pendingPulse)) _pendingPulse = pulse;
}

void ImpactFeedback::Blast(const Engine::Vector3& centre, float radius) {
    // Every blast is felt in the hand, however far off: the heaviest pulse, once this frame.
    _pendingPulse = Engine::HapticPulse::Heavy;
    Game::Controllers::PlayerCameraController* camera = _playerCameraController.Get();
    // Written as a negated test so that a NaN radius is rejected along with zero and negative
    // ones.
    if (!camera || !(radius > 0)) return;
    const float distance = Engine::Vector3::Distance(camera->GetNode().Position(), centre);
    // For radius 5, distance 8 gives 1.25, cut to 1; distance 20 gives 0.5; distance 60 gives
    // 0.17, raised to a third. The 0.001 floor prevents a division by zero at the centre.
    const float nearness = std::clamp(2 * radius / std::max(distance, 0.001f), 1.0f / 3.0f, 1.0f);
    camera->Shake(BlastShake * nearness, BlastShakeSeconds);
}

void ImpactFeedback::LateUpdate() {
    if (!_pendingPulse) return;
    Engine::Haptics::Play(*_pendingPulse);
    _pendingPulse.reset();
}

}  // namespace Game::Hook
