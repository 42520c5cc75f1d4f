// Level.cpp -- collecting the waves and stepping from one wave id to the next.
#include "levels/Level.h"

#include "engine/scene/Node.h"
#include "levels/ActiveComponents.h"
#include "levels/LevelWave.h"

namespace Game::LevelSystem {

// Steps a level through its waves by id. Initialize gathers the waves, and StartWave looks up the
// one matching _waveIndex, records it in CurrentWave and prepares it. StartLevel then starts that
// prepared wave, while NextWave both prepares and starts the one after it.
void Level::Initialize() {
    _levelWaves.clear();
    CollectActiveComponents(GetNode(), _levelWaves);
    for (LevelWave* wave : _levelWaves) wave->Initialize();
    GetNode().SetActive(true);
    _waveIndex = 0;
    StartWave();
}

bool Level::StartWave() {
    LevelWave* wave = FindWave(_waveIndex);
    if (!wave) return false;
    CurrentWave = wave;
    wave->PrepareWave();
    return true;
}

bool Level::NextWave() {
    // The index moves on even when the lookup fails: after waves 0 and 1 it becomes 2, while
    // CurrentWave stays on wave 1.
    ++_waveIndex;
    if (!StartWave()) return false;
    CurrentWave->StartWave();
    return true;
}

void Level::StartLevel() {
    if (CurrentWave) CurrentWave->StartWave();
}

bool Level::IsAllStagesCompleted() const {
    for (const LevelWave* wave : _levelWaves)
        if (!wave->WaveCompleted) return false;
    return true;
}

bool Level::HasNextWave() const { return FindWave(_waveIndex + 1) != nullptr; }

void Level::ObstacleDead() {}

LevelWave* Level::FindWave(int waveId) const {
    for (LevelWave* wave : _levelWaves)
        if (wave->WaveId == waveId) return wave;
    return nullptr;
}

}  // namespace Game::LevelSystem
