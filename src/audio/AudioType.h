// AudioType.h -- the names of the game's sound effects, as callers ask for them.
#pragma once

#include <cstdint>

#include "engine/scene/FieldVisitor.h"

namespace Game::Audio {

enum class AudioType : int32_t {
    None = 0,
    Bullet = 5,
    PullHook = 10,
    Explosion = 15,
    GunShot = 20,
    ThrowHook = 25,
    HookHanging = 30,
    EnemyDamageTaken = 35,
    RocketLaunch = 40,
    DroneIdle = 45,
    DroneExplosion = 50,
    /// A button of the interface is pressed.
    ButtonClick = 55,
    /// A crate or a wooden frame breaks apart.
    WoodBreak = 60,
    /// A walker's blow lands on the player.
    MeleeStrike = 65,
    /// A shielded enemy's armour is knocked off.
    ArmorBreak = 70,
    /// Looped while a motocross's engine runs, from its wave's start until it is knocked loose or dies.
    MotocrossEngine = 75,
    /// Bricks dropped by a tipping platform land.
    BrickFall = 80,
    /// Looped while a helicopter flies.
    HelicopterRotor = 85,
    /// A drone fires its laser.
    Laser = 90,
};

/// Every value in declaration order.
inline constexpr AudioType AllAudioTypes[] = {
    AudioType::None,        AudioType::Bullet,           AudioType::PullHook,     AudioType::Explosion,
    AudioType::GunShot,     AudioType::ThrowHook,        AudioType::HookHanging,  AudioType::EnemyDamageTaken,
    AudioType::RocketLaunch, AudioType::DroneIdle,       AudioType::DroneExplosion, AudioType::ButtonClick,
    AudioType::WoodBreak,   AudioType::MeleeStrike,      AudioType::ArmorBreak,   AudioType::MotocrossEngine,
    AudioType::BrickFall,
    AudioType::HelicopterRotor, AudioType::Laser,
};

/// "GunShot" for AudioType::GunShot; "" for a value outside the enumeration.
const char* AudioTypeName(AudioType type);

/// The values are spaced by 5, so data files read them by name through their position in
/// AllAudioTypes: `AudioTypeOrdinalNames` lists the names in that order.
extern const Engine::EnumNames AudioTypeOrdinalNames;
/// Position in AllAudioTypes; 0 (None) for a value outside the enumeration.
int AudioTypeOrdinal(AudioType type);
AudioType AudioTypeFromOrdinal(int ordinal);

}  // namespace Game::Audio
