// AudioType.cpp -- names of the sound effect types.
#include "audio/AudioType.h"

#include <iterator>

namespace Game::Audio {

namespace {
// Converts sound types to and from their names and positions. Everything here relies on this list
// having the same order as AllAudioTypes.
const char* const Names[] = {"None",      "Bullet",           "PullHook",     "Explosion", "GunShot",
                             "ThrowHook", "HookHanging",      "EnemyDamageTaken", "RocketLaunch", "DroneIdle",
                             "DroneExplosion", "ButtonClick", "WoodBreak", "MeleeStrike", "ArmorBreak", "MotocrossEngine",
                             "BrickFall", "HelicopterRotor", "Laser"};
// Compares only the counts, so two names in swapped order would still compile.
static_assert(std::size(Names) == std::size(AllAudioTypes));
}  // namespace

const Engine::EnumNames AudioTypeOrdinalNames{Names, static_cast<int>(std::size(Names)), 0};

// Searches by value instead of dividing by the spacing: GunShot is 20 and sits at index 4, so it
// gives 4.
int AudioTypeOrdinal(AudioType type) {
    for (int i = 0; i < static_cast<int>(std::size(AllAudioTypes)); ++i)
        if (AllAudioTypes[i] == type) return i;
    return 0;
}

AudioType AudioTypeFromOrdinal(int ordinal) {
    // Valid positions run from 0 to 18; -1 or 19 gives None.
    if (ordinal < 0 || ordinal >= static_cast<int>(std::size(AllAudioTypes))) return AudioType::None;
    return AllAudioTypes[ordinal];
}

const char* AudioTypeName(AudioType type) {
    for (int i = 0; i < static_cast<int>(std::size(AllAudioTypes)); ++i)
        if (AllAudioTypes[i] == type) return Names[i];
    return "";
}

}  // namespace Game::Audio
