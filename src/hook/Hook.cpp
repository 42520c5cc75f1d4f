// Hook.cpp -- one hook's flight out, its hold, its return home and its rope's stretch.
#include "hook/Hook.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/di/Container.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Haptics.h"
#include "engine/rope/Rope.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeCloner.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/tween/NodeTweens.h"
#include "hook/ArrowSkinController.h"
#include "hook/HookController.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "levels/LevelWave.h"
#include "obstacles/ObstacleBase.h"
#include "startup/BNUtils.h"
#include "startup/UserDataManager.h"

namespace Game::Hook {

namespace {
// The rope never gets shorter than this, so a hook at rest in the hand keeps a valid rest length.
constexpr float MinRopeLength = 0.05f;
}  // namespace

void Hook::Installer(HookController* hookController, Game::Managers::LevelManager* levelManager,
                     Game::User::UserDataManager* userDataManager, Game::Audio::AudioManager* audioManager) {
    _hookController = hookController;
    _levelManager = levelManager;
    _userDataManager = userDataManager;
    _audioManager = audioManager;
}

void Hook::Inject(Engine::Di::Container& container) {
    // A hook still flies without sound or a level (the chest room has no level); each use checks.
    container.InjectAllowingMissing(*this, &Hook::Installer);
    // The arrow skins are bound in play scenes only; a hook without them keeps its authored head.
    _arrowSkins = container.TryResolve<Game::Models::ArrowSkinController>();
}

void Hook::Awake() {
    if (!_rigidbody) _rigidbody = GetNode().GetComponent<Engine::Rigidbody>();
    if (!_rope) _rope = GetNode().GetComponentInChildren<Engine::Rope>(true);
    if (!_restCaptured) CaptureRestPose();
}

void Hook::Initialize() {
    CaptureRestPose();
    ChangeArrowHead();
}

void Hook::CaptureRestPose() {
    _restCaptured = true;
    if (_ropeHandPoint) _initialHandPos = _ropeHandPoint->LocalPosition();
    _hookStartPoint = GetNode().LocalPosition();
    _hookStartEuler = GetNode().LocalEulerAngles();
    _authoredParent = GetNode().Parent();
}

void Hook::ChangeArrowHead() {
    // Without the arrow skins (a test rig, a scene without them) or a head point, the authored head stays.
    Game::Models::ArrowSkinController* skins = _arrowSkins.Get();
    const Game::Models::ArrowData* arrow = skins ? skins->Current() : nullptr;
    Engine::Node* source = arrow ? arrow->Object.Get() : nullptr;
    if (!_arrowHeadPoint || !source) return;
    std::string error;
    std::unique_ptr<Engine::Node> copy = Engine::NodeCloner::Clone(*source, error);
    if (!copy) {
        Helpers::BNUtils::Log(*this, "Arrow head could not be copied: " + error, this);
        return;
    }
    // The worn head is the only active child of the head point; the authored one stays for a head
    // that cannot be shown, and an earlier pick goes.
    for (size_t i = 0; i < _arrowHeadPoint->ChildCount(); ++i) {
        Engine::Node* child = _arrowHeadPoint->Child(i);
        if (child->Name() == WornHeadName) GetScene()->GetWorld().Destroy(child);
        else child->SetActive(false);
    }
    copy->SetName(WornHeadName);
    copy->SetActive(true);
    _arrowHeadPoint->AddChild(std::move(copy));
}

void Hook::EnableMagnetHook() {
    if (_magnetHook) _magnetHook->SetActive(true);
    if (_defaultHook) _defaultHook->SetActive(false);
}

void Hook::DisableMagnetHook() {
    if (_magnetHook) _magnetHook->SetActive(false);
    if (_defaultHook) _defaultHook->SetActive(true);
}

void Hook::Throw(Engine::Vector3 hitPoint, std::function<void(Hook*)> onHookComplete) {
    if (_audioManager) _audioManager->PlayAudio(Game::Audio::AudioType::ThrowHook, false);
    Engine::Haptics::Play(Engine::HapticPulse::Light);

    // Out in the level the hook stays where it landed while the rig turns or runs.
    if (_levelManager && _levelManager->CurrentLevel)
        GetNode().SetParent(&_levelManager->CurrentLevel->GetNode(), true);

    if (_ropeHandPoint) {
        Engine::DOKill(*_ropeHandPoint);
        Engine::DOLocalMove(*_ropeHandPoint, _targetHandPointPos, HandPointMoveTime);
    }

    OnHookComplete = std::move(onHookComplete);
    SetCompliance(_ropeGoingStrechScale);
    IsAvailable = false;

    Engine::Node& node = GetNode();
    Engine::DOKill(node);  // a return move still running must not drag the hook back mid-flight
    const Engine::Vector3 from = node.Position();
    const Engine::Vector3 direction = (hitPoint - from).Normalized();
    if (direction != Engine::Vector3::Zero()) node.SetRotation(Engine::Quaternion::LookRotation(direction));
    const float speed = _throwSpeed > 0 ? Engine::Vector3::Distance(from, hitPoint) / _throwSpeed : 0;
    _flightVelocity = direction * speed;
    if (_rigidbody) {
        _rigidbody->SetConstraints(Engine::RigidbodyConstraints::None);
        _rigidbody->AddForce(_flightVelocity, Engine::ForceMode::VelocityChange);
    }

    ScaleHeads(HeadScaleOut, _throwSpeed);

    _throwTarget = hitPoint;
    _ropeThrowed = true;
    _flightSeconds = 0;
    _phase = HookPhase::FlyingOut;
}

void Hook::Hooked() { SetCompliance(_ropeHookedStrechScale); }

void Hook::Pull() {
    if (Engine::AudioSource* hanging = _hangingSound.Get()) hanging->Stop();
    _hangingSound.Reset();
    if (_audioManager) _audioManager->PlayAudio(Game::Audio::AudioType::PullHook, false);

    // A hook called home mid-flight must not report an arrival on its way back.
    _ropeThrowed = false;
    OnHookComplete = nullptr;
    _flightVelocity = Engine::Vector3::Zero();
    if (_rigidbody) {
        _rigidbody->SetUseGravity(false);
        _rigidbody->SetConstraints(Engine::RigidbodyConstraints::FreezeAll);
    }

    if (_ropeHandPoint) {
        Engine::DOKill(*_ropeHandPoint);
        Engine::DOLocalMove(*_ropeHandPoint, _initialHandPos, HandPointMoveTime);
    }

    Engine::Node& node = GetNode();
    if (Engine::Node* home = HomeNode()) node.SetParent(home, true);
    Engine::DOKill(node);
    const float duration = _throwSpeed * 0.5f;
    Engine::DOLocalRotate(node, _hookStartEuler, duration);
    Engine::Weak<Hook> self(this);
    Engine::DOLocalMove(node, _hookStartPoint, duration).SetLink(*this).OnComplete([self] {
        if (Hook* hook = self.Get()) hook->FinishReturn();
    });

    ScaleHeads(1, duration);
    SetHeadsBack(0);

    SetCompliance(0);
    _phase = HookPhase::Returning;
}

void Hook::FinishReturn() {
    const Game::LevelSystem::Level* level = _levelManager ? _levelManager->CurrentLevel : nullptr;
    const Game::LevelSystem::LevelWave* wave = level ? level->CurrentWave : nullptr;
    // The chest room has no level: its hooks are always free again.
    IsAvailable = wave ? !wave->WaveCompleted : true;
    _phase = HookPhase::InHand;
}

void Hook::ThrowObstacle() { SetCompliance(0); }

void Hook::Close() {
    for (Engine::Node* head : {_defaultHook, _magnetHook}) {
        if (!head) continue;
        Engine::DOKill(*head);
        head->SetLocalScale(Engine::Vector3::One());
    }
    SetHeadsBack(0);
    IsAvailable = false;
    GetNode().SetActive(false);
    if (_rope) _rope->GetNode().SetActive(false);
    _phase = HookPhase::Closed;
}

void Hook::Open() {
    IsAvailable = true;
    GetNode().SetActive(true);
    if (_rope) _rope->GetNode().SetActive(true);
    _phase = HookPhase::InHand;
}

void Hook::Reopen() {
    if (_phase == HookPhase::InHand) IsAvailable = true;
}

bool Hook::IsHangingSoundPlaying() const {
    const Engine::AudioSource* hanging = _hangingSound.Get();
    return hanging && hanging->IsPlaying();
}

void Hook::VisitFields(Engine::FieldVisitor& visitor) {
    visitor.Visit("IsAvailable", IsAvailable);
    Engine::Fields::Reference(visitor, "_rope", _rope);
    Engine::Fields::Reference(visitor, "_rigidbody", _rigidbody);
    visitor.Visit("_ropeGoingStrechScale", _ropeGoingStrechScale);
    visitor.Visit("_ropeHookedStrechScale", _ropeHookedStrechScale);
    visitor.Visit("_throwSpeed", _throwSpeed);
    Engine::Fields::Reference(visitor, "_ropeHandPoint", _ropeHandPoint);
    visitor.Visit("_targetHandPointPos", _targetHandPointPos);
    Engine::Fields::Reference(visitor, "_defaultHook", _defaultHook);
    Engine::Fields::Reference(visitor, "_magnetHook", _magnetHook);
    Engine::Fields::Reference(visitor, "_arrowHeadPoint", _arrowHeadPoint);
}

void Hook::Update() {
    // A held obstacle that died without letting go: take the hook back quietly.
    if (HookedObstacle && HookedObstacle->IsDead) {
        HookedObstacle = nullptr;
        Pull();
    }

    if (_ropeThrowed && !_rigidbody) GetNode().Translate(_flightVelocity * GetWorld().GetTime().DeltaTime());

    if (_ropeThrowed) {
        const Engine::Vector3 position = GetNode().Position();
        _flightSeconds += GetWorld().GetTime().DeltaTime();
        // Levels are thrown into +z: reaching the target's depth counts as arriving.
        if (Engine::Vector3::Distance(position, _throwTarget) <= ArrivalDistance || position.z >= _throwTarget.z)
            Arrive();
        else if (_flightSeconds > _throwSpeed + FlightMargin)
            Pull();  // no arrival report: nothing was reached
    }

    // The rope pays out as the hook flies and reels in as it returns; a held hook keeps its length
    // so the rope stretches when the rig turns.
    if (_rope && _ropeHandPoint && _phase != HookPhase::Holding) {
        const float length = Engine::Vector3::Distance(_ropeHandPoint->Position(), GetNode().Position());
        _rope->SetRestLength(std::max(length, MinRopeLength));
    }
}

void Hook::Arrive() {
    _ropeThrowed = false;
    _flightVelocity = Engine::Vector3::Zero();
    if (_rigidbody) {
        _rigidbody->SetVelocity(Engine::Vector3::Zero());
        _rigidbody->SetAngularVelocity(Engine::Vector3::Zero());
        _rigidbody->SetConstraints(Engine::RigidbodyConstraints::FreezeAll);
    }
    _phase = HookPhase::Holding;
    // Arrival is checked once a frame, so a fast hook stops up to a frame's travel past its target,
    // inside what it hit: its heads are drawn back onto the target so the hold can be seen.
    const float past = std::max(0.0f, Engine::Vector3::Dot(GetNode().Position() - _throwTarget, GetNode().Forward()));
    SetHeadsBack(past);

    // One report per throw: the handler is taken out before it runs.
    std::function<void(Hook*)> handler = std::move(OnHookComplete);
    OnHookComplete = nullptr;
    if (handler) handler(this);

    if (HookedObstacle) {
        if (_audioManager) _hangingSound = _audioManager->PlayAudio(Game::Audio::AudioType::HookHanging, true);
        if (_rope && _ropeHandPoint)
            _rope->SetRestLength(
                std::max(Engine::Vector3::Distance(_ropeHandPoint->Position(), GetNode().Position()), MinRopeLength));
    }
}

Engine::Node* Hook::HomeNode() const {
    if (_hookController) return &_hookController->GetNode();
    return _authoredParent.Get();
}

void Hook::ScaleHeads(float scale, float duration) {
    for (Engine::Node* head : {_defaultHook, _magnetHook}) {
        if (!head) continue;
        Engine::DOKill(*head);
        Engine::DOScale(*head, Engine::Vector3::One() * scale, duration);
    }
}

void Hook::SetHeadsBack(float metres) {
    for (Engine::Node* head : {_defaultHook, _magnetHook})
        if (head) head->SetLocalPosition({0, 0, -metres});
}

void Hook::SetCompliance(float compliance) {
    if (_rope) _rope->SetCompliance(compliance);
}

}  // namespace Game::Hook
