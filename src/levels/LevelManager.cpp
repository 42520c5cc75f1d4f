// LevelManager.cpp -- building the level, counting deaths to close waves, and the level's two endings.
#include "levels/LevelManager.h"

#include "engine/di/Container.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "hook/HookController.h"
#include "hook/PlayerController.h"
#include "levels/ActiveComponents.h"
#include "levels/Level.h"
#include "levels/LevelFireManager.h"
#include "levels/LevelWave.h"
#include "market/MarketController.h"
#include "publisher/Analytics.h"
#include "startup/BNCoroutine.h"
#include "startup/BNUtils.h"
#include "startup/GameInstaller.h"
#include "startup/LevelIndex.h"
#include "startup/SceneController.h"
#include "startup/UserDataManager.h"
#include "ui/Dimmer.h"
#include "ui/GameView.h"
#include "ui/LevelFailView.h"
#include "ui/LevelSuccessView.h"
#include "ui/NewSkinUnlockedView.h"

namespace Game::Managers {

namespace {
constexpr const char* LevelResourcePrefix = "LevelPrefabs/Level_";
constexpr const char* ChestSceneName = "BoxScene";
constexpr int KeysPerChest = 3;
constexpr float StageCompleteDelay = 1.0f;
constexpr float NextLevelFadeDelay = 0.5f;
constexpr float NextLevelFadeDuration = 0.3f;
constexpr float TryAgainFadeDuration = 0.2f;
}  // namespace

int LevelManager::GetLevelId() { return LevelIndexFromLevelId(Helpers::BNUtils::GetLevelId()); }

void LevelManager::Installer(Helpers::UI::Dimmer* dimmer, Game::Hook::HookController* hookController,
                             Game::UI::GameView* gameView, Game::Controllers::PlayerController* playerController,
                             LevelFireManager* levelFireManager, Game::User::UserDataManager* userDataManager) {
    _dimmer = dimmer;
    _hookController = hookController;
    _gameView = gameView;
    _playerController = playerController;
    _levelFireManager = levelFireManager;
    _userDataManager = userDataManager;
}

void LevelManager::Inject(Engine::Di::Container& container) {
    // The level plays without the player rig or the result screens (tests, tools); each use checks.
    container.InjectAllowingMissing(*this, &LevelManager::Installer);
}

void LevelManager::VisitFields(Engine::FieldVisitor& visitor) {
    visitor.Visit("ChestScene", ChestScene);
    visitor.Visit("_testLevel", _testLevel);
}

void LevelManager::Initialize() {
    Helpers::BNUtils::Log(*this, "Level Initialized!", this);
    _levelIndex = _testLevel != -1 ? _testLevel : GetLevelId();
}

void LevelManager::InitializeLevel() {
    // A second call would build a second copy of the level beside the first.
    if (ChestScene || CurrentLevel) return;
    _loadError.clear();
    std::unique_ptr<Engine::Node> levelObject = LoadLevelObject();
    if (!levelObject) return;
    Engine::Node* placed = GetNode().AddChild(std::move(levelObject));
    CurrentLevel = placed->GetComponent<LevelSystem::Level>();
    CurrentLevel->Initialize();
    OnLevelInitialized.Invoke();
}

std::unique_ptr<Engine::Node> LevelManager::LoadLevelObject() {
    const std::string resource = LevelResourcePrefix + std::to_string(_levelIndex);
    Engine::Di::Container* container = GetScene() ? GetScene()->GetContainer() : nullptr;
    Engine::SceneLoader* loader = container ? container->TryResolve<Engine::SceneLoader>() : nullptr;
    if (!loader) {
        FailLoad(resource + ": no scene loader is bound to build it");
        return nullptr;
    }
    std::string error;
    std::unique_ptr<Engine::Node> levelObject = loader->InstantiatePrefab(resource, error);
    if (!levelObject) {
        FailLoad(error);
        return nullptr;
    }
    // Checked before the object joins the scene, so a level that cannot be played wakes nothing.
    if (!levelObject->GetComponent<LevelSystem::Level>()) {
        FailLoad(resource + ": the root node '" + levelObject->Name() + "' has no Level component");
        return nullptr;
    }
    std::vector<LevelSystem::LevelWave*> waves;
    LevelSystem::CollectActiveComponents(*levelObject, waves);
    bool hasFirstWave = false;
    for (const LevelSystem::LevelWave* wave : waves) hasFirstWave = hasFirstWave || wave->WaveId == 0;
    if (!hasFirstWave) {
        FailLoad(resource + ": no active LevelWave has \"WaveId\": 0");
        return nullptr;
    }
    return levelObject;
}

void LevelManager::FailLoad(const std::string& message) {
    _loadError = message;
    Helpers::BNUtils::Log(*this, "Level could not be loaded: " + message, this);
}

void LevelManager::StartLevel() {
    if (ChestScene || !CurrentLevel) return;
    if (_hookController) _hookController->Enable();
    _analyticsLevelIndex = 1;
    CurrentLevel->StartLevel();
    IsLevelCompleted = false;
    _failed = false;
    OnLevelStarted.Invoke();
}

void LevelManager::ObstacleDead() {
    if (IsLevelCompleted || !CurrentLevel) return;
    LevelSystem::LevelWave* wave = CurrentLevel->CurrentWave;
    const bool waveHeld = wave && wave->HasActiveObstacles();
    CurrentLevel->ObstacleDead();
    if (waveHeld || !wave) return;

    // The timer completes the wave that was cleared, not whichever is current a second later: a late
    // death in a cleared wave must not close the next one. The host outlives the scene.
    Engine::Weak<LevelManager> self(this);
    Engine::Weak<LevelSystem::LevelWave> cleared(wave);
    Helpers::CoroutineUtils::BNCoroutine::Instance().Timer(StageCompleteDelay, [self, cleared] {
        LevelManager* manager = self.Get();
        if (!manager || manager->IsLevelCompleted || !manager->CurrentLevel) return;
        if (!cleared || manager->CurrentLevel->CurrentWave != cleared.Get()) return;
        manager->StageCompleted();
    });
}

void LevelManager::StageCompleted() {
    if (CurrentLevel && CurrentLevel->CurrentWave) CurrentLevel->CurrentWave->Complete();
}

void LevelManager::NextStage() {
    if (!CurrentLevel) return;
    if (_levelFireManager && _levelFireManager->BulletFired) return;
    if (CurrentLevel->CurrentWave && CurrentLevel->CurrentWave->GoToMarket) return;
    if (CurrentLevel->NextWave()) return;
    const bool alreadyEnded = IsLevelCompleted;
    LevelCompleted();
    if (!alreadyEnded) Helpers::BNUtils::Log(*this, "Level Completed!", this);
}

void LevelManager::LevelCompleted() {
    if (IsLevelCompleted) return;
    OnLevelCompleted.Invoke();
    IsLevelCompleted = true;
    if (_hookController) _hookController->Disable();
    // The skin-progress popup comes first where its group shows it; it hands over to the success screen.
    auto* progress =
        _gameView ? _gameView->GetView<UI::Views::NewSkinUnlockedView>(UI::ViewType::NewSkinUnlocked) : nullptr;
    if (!progress) {
        OpenSuccessScreen();
        return;
    }
    Engine::Weak<LevelManager> self(this);
    progress->OpenPopup([self] {
        if (LevelManager* manager = self.Get()) manager->OpenSuccessScreen();
    });
}

void LevelManager::OpenSuccessScreen() {
    auto* view = _gameView ? _gameView->GetView<UI::Views::LevelSuccessView>(UI::ViewType::LevelSuccess) : nullptr;
    if (!view) {
        Helpers::BNUtils::Log(*this, "View not exist! - LevelSuccess", this);
        return;
    }
    view->Open(0, 1, {});
    Engine::Weak<LevelManager> self(this);
    auto followUp = [self] {
        if (LevelManager* manager = self.Get()) manager->ContinueAfterSuccess();
    };
    view->ClaimButtonClicked(followUp);
    view->NoThanksButtonClicked(followUp);
}

void LevelManager::ContinueAfterSuccess() {
    if (_leavingScene) return;
    _leavingScene = true;
    // A level that ends in the market never spends keys, whichever wave it was left from.
    const bool marketWave =
        (CurrentLevel && CurrentLevel->CurrentWave && CurrentLevel->CurrentWave->GoToMarket) || IsMarketLevel();
    if (_userDataManager && !marketWave && _userDataManager->UserData().KeyCount >= KeysPerChest) {
        _userDataManager->UserData().KeyCount -= KeysPerChest;
        _userDataManager->Save();
        GetWorld().LoadScene(ChestSceneName);
        return;
    }
    NextLevelUI();
}

void LevelManager::NextLevelUI() {
    FadeOut(NextLevelFadeDelay, NextLevelFadeDuration, [] { Game::Controllers::SceneController::ChangeScene(); });
}

void LevelManager::TryAgain() {
    if (_leavingScene) return;
    _leavingScene = true;
    FadeOut(0, TryAgainFadeDuration, [] { Game::Controllers::SceneController::ChangeScene(); });
}

void LevelManager::FadeOut(float delay, float duration, std::function<void()> callback) {
    Engine::Weak<LevelManager> self(this);
    auto guarded = [self, callback = std::move(callback)] {
        if (self) callback();
    };
    if (_dimmer) {
        Engine::Tween fade = _dimmer->Fade(1, duration);
        if (fade.IsActive()) {
            fade.SetDelay(delay).OnComplete(std::move(guarded));
            return;
        }
    }
    // The scene change must happen even when nothing can fade; it keeps the fade's timing.
    Helpers::BNUtils::Log(*this, "No dimmer fade; changing scene without it", this);
    Helpers::CoroutineUtils::BNCoroutine::Instance().Timer(delay + duration, std::move(guarded));
}

void LevelManager::LevelFailed() {
    if (IsLevelCompleted) return;
    Helpers::BNUtils::Log(*this, "Level Failed", this);
    IsLevelCompleted = true;
    _failed = true;
    if (_hookController) _hookController->Disable();
    OnLevelFailed.Invoke();
    LevelFailEvent();
    auto* view = _gameView ? _gameView->GetView<UI::Views::LevelFailView>(UI::ViewType::LevelFail) : nullptr;
    if (!view) return;
    view->Open(2, 1, {});
    Engine::Weak<LevelManager> self(this);
    view->ReviveButtonClicked([self] {
        if (LevelManager* manager = self.Get()) manager->RevivePlayer();
    });
    view->TryAgainButton([self] {
        if (LevelManager* manager = self.Get()) manager->TryAgain();
    });
}

void LevelManager::RevivePlayer() {
    // A second revive, or one after a success, would restart analytics and undo the ending.
    if (!_failed || !CurrentLevel || !CurrentLevel->CurrentWave) return;
    if (_playerController) _playerController->Revive();
    StageStartEvent();
    IsLevelCompleted = false;
    _failed = false;
    LevelSystem::LevelWave& wave = *CurrentLevel->CurrentWave;
    if (wave.HasActiveObstacles()) {
        if (_playerController) _playerController->HandIdleAnimation(true);
        if (_hookController) _hookController->Enable();
        if (_playerController) _playerController->_trackPlayerIdleTime = true;
        return;
    }
    // The wave was cleared while the player was dying. Its completion leads on by itself (travel, then
    // the next wave, the level's end or the market); only a last wave ends the level at once, so an
    // early wave cleared this way never skips the waves after it.
    StageCompleted();
    // In a market level the wave's completion walks to the market instead.
    if (!IsMarketLevel() && !CurrentLevel->HasNextWave()) LevelCompleted();
}

bool LevelManager::IsMarketLevel() {
    // The market binds itself into the play scene's container at its first frame.
    Engine::Di::Container* container = Installers::GameInstaller::MainContainer;
    return container && container->TryResolve<Controllers::MarketController>() != nullptr;
}

std::string LevelManager::GetAnalyticsLevelId() const {
    const long long id = static_cast<long long>(Helpers::BNUtils::GetLevelId()) * 1000 + _analyticsLevelIndex;
    return std::to_string(id);
}

void LevelManager::StageStartEvent() { Publisher::Analytics::LogLevelStarted(GetAnalyticsLevelId()); }

void LevelManager::StageCompleteEvent() {
    const std::string id = GetAnalyticsLevelId();
    ++_analyticsLevelIndex;
    Publisher::Analytics::LogLevelSucceeded(id, 0);
}

void LevelManager::LevelFailEvent() { Publisher::Analytics::LogLevelFailed(GetAnalyticsLevelId(), 0); }

}  // namespace Game::Managers
