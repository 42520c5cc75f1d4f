// World.h -- the running game: active and persistent scenes, the frame loop, time, scheduler, DI root.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/di/Container.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WorldSystem.h"
#include "engine/time/FrameScheduler.h"
#include "engine/time/Time.h"

namespace Engine {

/// Builds a scene by name, detached and not live; returns nullptr and fills `error` on failure.
using SceneSource = std::function<std::unique_ptr<Scene>(World& world, const std::string& name, std::string& error)>;

/// Hook points of the frame, for engine systems that come and go (input, physics, tweens, renderer).
enum class FramePhase { Input, FixedStep, AfterUpdate, Render, Count };

/// One per process at a time (`Current()`). Frame order:
///   input -> fixed steps -> Start of new components -> Update -> after-update hooks (tweens) ->
///   scheduler (timers, frame waits) -> LateUpdate -> end of frame (destroys, scene load) -> render.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    FrameScheduler& Scheduler() { return _scheduler; }
    /// The app-wide container; every scene container is its child and it outlives scene loads.
    Di::Container& ProjectContainer() { return *_projectContainer; }

    /// The scene that play happens in; an empty scene named "" before the first load.
    Scene& ActiveScene() { return *_activeScene; }
    /// Nodes that survive scene loads live here.
    Scene& PersistentScene() { return *_persistentScene; }
    /// Moves the root of `node` into the persistent scene (it survives every later scene load).
    void MarkPersistent(Node& node);

    void SetSceneSource(SceneSource source) { _sceneSource = std::move(source); }
    /// Replaces the active scene at the end of the current frame. The last request of a frame wins.
    void LoadScene(const std::string& name);
    /// Replaces the active scene now (start-up and tests). On failure the current scene stays, the
    /// error is logged and false is returned.
    bool LoadSceneNow(const std::string& name);
    /// Makes an already built scene the active one: unloads the old, installs, injects, awakes.
    void ActivateScene(std::unique_ptr<Scene> scene);
    /// Why the last scene load failed ("Scene 'X' was not loaded: …"); empty after a load that worked.
    const std::string& SceneLoadError() const { return _sceneLoadError; }
    /// How many scene loads have failed (a notice compares it with the count it showed).
    size_t SceneLoadFailures() const { return _sceneLoadFailures; }
    /// The name of the scene requested for the end of this frame; empty when none.
    const std::string& PendingSceneLoad() const { return _pendingScene; }

    /// Queues destruction for the end of the frame. Safe to call twice or on a dead handle's target.
    void Destroy(Node* node);
    void Destroy(Component* component);

    /// How far time has run past the last fixed step, in steps (0..1): what rendering interpolates by.
    double FixedStepAlpha() const { return _fixedAccumulator / _time.FixedDeltaTime(); }
    /// Runs one frame of `unscaledSeconds`.
    void Frame(float unscaledSeconds);
    /// Registers a hook; FixedStep hooks run once per fixed step with the world's fixed delta.
    void AddFrameHook(FramePhase phase, std::function<void()> hook);

    /// The system of type T, created (with `T(World&)`) on first use. Owned by the world.
    template <class T>
    T& GetSystem() {
        auto found = _systemsByType.find(typeid(T));
        if (found != _systemsByType.end()) return static_cast<T&>(*found->second);
        auto system = std::make_unique<T>(*this);
        T& raw = *system;
        _systemsByType.emplace(typeid(T), system.get());
        _systems.push_back(std::move(system));
        return raw;
    }
    /// The system of type T if it exists; nullptr otherwise (never creates one).
    template <class T>
    T* FindSystem() const {
        auto found = _systemsByType.find(typeid(T));
        return found == _systemsByType.end() ? nullptr : static_cast<T*>(found->second);
    }

    /// The first component of type T in the active scene, then in the persistent one.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        if (T* found = _activeScene->FindComponent<T>(includeInactive)) return found;
        return _persistentScene->FindComponent<T>(includeInactive);
    }

private:
    friend class Node;
    friend class Component;

    void RegisterLive(Component* component);
    void UnregisterLive(Component* component);
    void RunStarts();
    void ProcessEndOfFrame();
    void DestroyQueued();
    /// OnDisable and OnDestroy over a subtree, then deletion.
    void TearDown(Node& node);
    void TearDownComponent(Component& component);
    void UnloadScene(Scene& scene);
    std::unique_ptr<Scene> BuildScene(const std::string& name, std::string& error);

    Time _time;
    FrameScheduler _scheduler;
    std::unique_ptr<Di::Container> _projectContainer;
    std::unique_ptr<Scene> _persistentScene;
    std::unique_ptr<Scene> _activeScene;
    SceneSource _sceneSource;
    std::string _pendingScene;
    std::string _sceneLoadError;
    size_t _sceneLoadFailures = 0;
    double _fixedAccumulator = 0;

    std::vector<Component*> _live;           // awoken components; slots of destroyed ones are null
    std::vector<Component*> _pendingStart;   // awoken, not started yet
    std::vector<Weak<Node>> _destroyNodes;
    std::vector<Weak<Component>> _destroyComponents;
    std::vector<std::function<void()>> _hooks[static_cast<int>(FramePhase::Count)];
    std::vector<std::unique_ptr<WorldSystem>> _systems;
    std::unordered_map<std::type_index, WorldSystem*> _systemsByType;
    bool _liveHasHoles = false;
};

}  // namespace Engine
