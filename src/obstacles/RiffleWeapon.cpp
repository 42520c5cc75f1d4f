// RiffleWeapon.cpp -- one rifle shot: sound, fire gate, bullet copy, muzzle flash and the flight.
#include "obstacles/RiffleWeapon.h"

#include <memory>
#include <string>

#include "audio/AudioManager.h"
#include "audio/AudioType.h"
#include "engine/di/Container.h"
#include "engine/log/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/NodeTweens.h"
#include "hook/PlayerController.h"
#include "levels/Level.h"
#include "levels/LevelFireManager.h"
#include "levels/LevelManager.h"
#include "levels/LevelWave.h"
#include "engine/scene/NodeCloner.h"
#include "obstacles/RiffleBullet.h"
#include "startup/BNCoroutine.h"
#include "startup/BNUtils.h"
#include "startup/GameInstaller.h"

namespace Game::Weapons {

using Game::Obstacles::RiffleBullet;

// Fires a bullet as a timed tween and keeps the rifle fixed to the bone that holds it. Fire finds
// the managers, opens the fire gate, takes a placed and listed copy from SpawnBullet and starts a
// flight whose end kills the bullet and hurts the player. Separately, LateUpdate records the
// rifle's pose relative to the grip once and reapplies it afterwards. Managers and player are
// reached through weak handles, so each use checks for null.
void RiffleWeapon::Fire(float damage) {
    // The level manager's handle stands for all three: once it is set, the other two are not
    // looked up again, even if they came back empty.
    if (!_levelManager) {
        if (Engine::Di::Container* container = Game::Installers::GameInstaller::MainContainer) {
            _levelManager = container->TryResolve<Game::Managers::LevelManager>();
            _levelFireManager = container->TryResolve<Game::Managers::LevelFireManager>();
            _audioManager = container->TryResolve<Game::Audio::AudioManager>();
        }
    }
    if (Game::Audio::AudioManager* audio = _audioManager.Get()) audio->PlayAudio(Game::Audio::AudioType::GunShot, false);
    // The gate opens before anything can fail, so a shot without a template or a player still
    // opens it.
    if (Game::Managers::LevelFireManager* fireManager = _levelFireManager.Get()) fireManager->CanFire = true;
    WeaponBase::Fire(damage);
    if (!_playerController) ResolveCollaborators();

    // A bullet with nobody to fly at would stay alive and hold its wave open for good.
    Game::Controllers::PlayerController* player = _playerController.Get();
    RiffleBullet* bullet = player ? SpawnBullet() : nullptr;
    if (_muzzleEffect) {
        _muzzleEffect->GetNode().SetLocalScale(Engine::Vector3::One() * MuzzleEffectScale);
        _muzzleEffect->Play();
    }
    ShowMuzzleFlash();
    if (bullet) {
        Engine::Node& node = bullet->GetNode();
        // Read once, at the moment of firing: the flight does not follow the player, and its end
        // callback hurts him by time alone, without comparing positions.
        const Engine::Vector3 target = player->GetNode().Position();
        node.SetActive(true);
        node.LookAt(target);
        // The flight lasts seconds, in which the bullet, the player or the audio manager may go;
        // the callback therefore holds weak handles and tests each one.
        Engine::Weak<RiffleBullet> shot(bullet);
        Engine::Weak<Game::Controllers::PlayerController> victim(player);
        Engine::Weak<Game::Audio::AudioManager> audio = _audioManager;
        // The time is fixed, so the speed depends on the distance: 20 units are flown at 4 units
        // per second. The tween is kept on the bullet because RiffleBullet::Hooked has to stop it
        // when the bullet is caught.
        bullet->MovementTween = Engine::DOMove(node, target, BulletFlightTime)
                                    .SetEase(Engine::Ease::Linear)
                                    .OnComplete([shot, victim, audio, damage] {
                                        if (RiffleBullet* arrived = shot.Get()) {
                                            // An arrived bullet must count as dead, since it was
                                            // listed with MustDead and would otherwise keep the
                                            // wave open.
                                            arrived->Dead();
                                            arrived->GetNode().SetActive(false);
                                        }
                                        if (Game::Controllers::PlayerController* hit = victim.Get()) hit->Kill(damage);
                                        if (Game::Audio::AudioManager* sounds = audio.Get())
                                            sounds->PlayAudio(Game::Audio::AudioType::Bullet, false);
                                    });
    }
    Helpers::BNUtils::Log(*this, "Weapon Fired!", &GetNode());
}

void RiffleWeapon::ShowMuzzleFlash() {
    if (!_muzzleFlash) return;
    _muzzleFlash->SetActive(true);
    const Engine::Weak<Engine::Node> flash(_muzzleFlash);
    // The timer captures only a weak handle to the flash node and not the weapon, so it can run
    // after either is gone.
    Helpers::CoroutineUtils::BNCoroutine::Instance().Timer(MuzzleFlashTime, [flash] {
        if (Engine::Node* lit = flash.Get()) lit->SetActive(false);
    });
}

void RiffleWeapon::Start() {
    if (_muzzleFlash) _muzzleFlash->SetActive(false);
}

void RiffleWeapon::LateUpdate() {
    if (!_grip) return;
    // The hold is taken on the first late update, once the rig's animation has posed the arm: the
    // authored rifle sits in the hands of that pose, not of the bare rig.
    if (!_heldBy) {
        _gripPosition = _grip->InverseTransformPoint(GetNode().Position());
        // Stores the rotation that, multiplied onto the grip's, gives back the rifle's. About one
        // shared axis, a grip at 30 degrees and a rifle at 50 store 20; with the grip later at 70
        // the rifle stands at 90.
        _gripRotation = Engine::Quaternion::Inverse(_grip->Rotation()) * GetNode().Rotation();
        _heldBy = _grip;
        return;
    }
    // From here the bone is reached only through the weak handle, because the raw _grip pointer
    // does not show whether the bone still exists.
    const Engine::Node* grip = _heldBy.Get();
    if (!grip) {
        _grip = nullptr;  // the bone is gone: the rifle stays where it was
        return;
    }
    GetNode().SetPosition(grip->TransformPoint(_gripPosition));
    // The grip's rotation must stand on the left, matching the inverse taken when the hold was
    // recorded; swapping the factors would turn the rifle about the wrong axes.
    GetNode().SetRotation(grip->Rotation() * _gripRotation);
}

// Ownership of the copy passes to the level's node or, without a level, to the scene; the returned
// pointer only refers to it. With neither, the copy is destroyed on return and the shot has no
// bullet.
RiffleBullet* RiffleWeapon::SpawnBullet() {
    if (!_bullet) {
        Engine::Log::Error("RiffleWeapon on '" + GetNode().Path() + "': no _bullet template to fire");
        return nullptr;
    }
    std::string error;
    std::unique_ptr<Engine::Node> copy = Engine::NodeCloner::Clone(_bullet->GetNode(), error);
    if (!copy) {
        Engine::Log::Error("RiffleWeapon on '" + GetNode().Path() + "': " + error);
        return nullptr;
    }
    // Kept inactive until it is placed and listed, so nothing of it runs at the template's spot.
    copy->SetActive(false);
    const Engine::Vector3 muzzle = _bullet->GetNode().Position();
    Game::Managers::LevelManager* levelManager = _levelManager.Get();
    Game::LevelSystem::Level* level = levelManager ? levelManager->CurrentLevel : nullptr;
    Engine::Node* node = nullptr;
    if (level) node = level->GetNode().AddChild(std::move(copy));
    else if (Engine::Scene* scene = GetScene()) node = scene->AdoptRoot(std::move(copy));
    else return nullptr;
    // Placed after it has its parent, so the muzzle position holds whatever transform the level's
    // node has.
    node->SetPosition(muzzle);
    auto* bullet = node->GetComponent<RiffleBullet>();
    // Set before the bullet is listed, so the wave never holds it as an obstacle that need not
    // die. Without a current wave it still flies, unlisted.
    bullet->MustDead = true;
    if (level && level->CurrentWave) level->CurrentWave->AllObstacles.emplace_back(bullet);
    // Finds the collider that a later catch switches off.
    bullet->Initialize();
    return bullet;
}

void RiffleWeapon::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Reference(visitor, "_muzzleEffect", _muzzleEffect);
    Engine::Fields::Reference(visitor, "_bullet", _bullet);
    Engine::Fields::Reference(visitor, "_muzzleFlash", _muzzleFlash);
    Engine::Fields::Reference(visitor, "_grip", _grip);
}

}  // namespace Game::Weapons
