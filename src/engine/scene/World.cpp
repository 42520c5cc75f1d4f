// World.cpp -- the frame loop, scene changes, deferred destruction and the component lifecycle lists.
#include "engine/scene/World.h"

#include <algorithm>
#include <cassert>

#include "engine/log/Log.h"
#include "engine/scene/MonoInstaller.h"

namespace Engine {

namespace {
// Set by the constructor and cleared as the destructor's last step, so teardown handlers that run
// while a world closes can still call Current().
World* CurrentWorld = nullptr;
}

World::World()
    : _projectContainer(std::make_unique<Di::Container>()),
      _persistentScene(std::make_unique<Scene>(*this, "DontDestroyOnLoad")),
      _activeScene(std::make_unique<Scene>(*this, "")) {
    // Checked only in builds with asserts on. Both scenes are marked live at once, so nodes can
    // join them before the first scene load.
    assert(!CurrentWorld && "one world at a time");
    CurrentWorld = this;
    _persistentScene->_live = true;
    _activeScene->_live = true;
    _scheduler.BindClock(_time);
}

// Order matters: both scenes are torn down while the scheduler, systems and containers still
// exist, so OnDisable and OnDestroy can use them. The project container goes last because scene
// containers are created with a pointer to it.
World::~World() {
    UnloadScene(*_activeScene);
    UnloadScene(*_persistentScene);
    _scheduler.Clear();
    // Newest first: a later system may use an earlier one while it shuts down.
    while (!_systems.empty()) _systems.pop_back();
    _systemsByType.clear();
    _activeScene.reset();
    _persistentScene.reset();
    _projectContainer.reset();
    CurrentWorld = nullptr;
}

World& World::Current() {
    assert(CurrentWorld && "no world is running");
    return *CurrentWorld;
}

World* World::CurrentOrNull() { return CurrentWorld; }

// Moves the whole tree, not just the given node: a child passed in takes its root and siblings
// along. Does nothing if the root is already persistent or belongs to no scene.
void World::MarkPersistent(Node& node) {
    Node* root = &node;
    while (root->Parent()) root = root->Parent();
    if (root->GetScene() == _persistentScene.get()) return;
    Scene* from = root->GetScene();
    if (!from) return;
    // Ownership passes through this local between the two root lists, which keeps `root` valid for
    // the calls below.
    std::unique_ptr<Node> owned = from->DetachRoot(root);
    if (!owned) return;
    root->AttachTo(_persistentScene.get());
    _persistentScene->_roots.push_back(std::move(owned));
}

// --- scenes ---------------------------------------------------------------------------------------

void World::LoadScene(const std::string& name) { _pendingScene = name; }

std::unique_ptr<Scene> World::BuildScene(const std::string& name, std::string& error) {
    if (!_sceneSource) {
        error = "no scene source is set";
        return nullptr;
    }
    return _sceneSource(*this, name, error);
}

// Builds the new scene completely before the old one is touched, so a failed load leaves the
// current scene running. The error text is cleared by the next success, while the failure count
// keeps growing.
bool World::LoadSceneNow(const std::string& name) {
    std::string error;
    std::unique_ptr<Scene> scene = BuildScene(name, error);
    if (!scene) {
        _sceneLoadError = "Scene '" + name + "' was not loaded: " + error;
        ++_sceneLoadFailures;
        Log::Error(_sceneLoadError);
        return false;
    }
    _sceneLoadError.clear();
    ActivateScene(std::move(scene));
    return true;
}

void World::ActivateScene(std::unique_ptr<Scene> scene) {
    assert(scene && !scene->_live);
    // The old roots are freed here, but the old Scene object and its container last until the
    // assignment below, so teardown can still reach them.
    UnloadScene(*_activeScene);
    _activeScene = std::move(scene);
    Scene& active = *_activeScene;

    // The scene's context: installers bind, non-lazy singletons are built, then every component is
    // injected, all before the first Awake of the scene.
    active._container = std::make_unique<Di::Container>(_projectContainer.get());
    std::vector<MonoInstaller*> installers;
    active.FindComponents<MonoInstaller>(installers, true);
    for (MonoInstaller* installer : installers) installer->InstallBindings(*active._container);
    _projectContainer->ResolveNonLazy();
    active._container->ResolveNonLazy();
    std::vector<Component*> components;
    active.FindComponents<Component>(components, true);
    for (Component* component : components) component->Inject(*active._container);

    active._live = true;
    // Indexed because activation can run component code that adds roots; those are then visited
    // too.
    for (size_t i = 0; i < active._roots.size(); ++i) active._roots[i]->RefreshActivation();
}

void World::UnloadScene(Scene& scene) {
    // Tear down every root, then free them all: OnDestroy of one root may still look at another.
    for (size_t i = 0; i < scene._roots.size(); ++i) TearDown(*scene._roots[i]);
    scene._roots.clear();
    scene._live = false;
}

// --- destruction ----------------------------------------------------------------------------------

void World::Destroy(Node* node) {
    if (!node || node->_destroyQueued) return;
    node->_destroyQueued = true;
    _destroyNodes.emplace_back(node);
}

void World::Destroy(Component* component) {
    if (!component || component->_destroyQueued) return;
    component->_destroyQueued = true;
    _destroyComponents.emplace_back(component);
}

void World::TearDownComponent(Component& component) {
    if (component._destroyed) return;
    // The flag is cleared before the call so that OnDisable runs once per enable. OnDestroy below
    // is paired with Awake in the same way: a component that never awoke gets neither.
    if (component._enableCalled) {
        component._enableCalled = false;
        component.OnDisable();
    }
    component._destroyed = true;
    ++Node::_structureVersion;
    if (component._awake) component.OnDestroy();
    UnregisterLive(&component);
}

// Parents go before children, and nothing is freed here; the caller releases the memory
// afterwards.
void World::TearDown(Node& node) {
    for (size_t i = 0; i < node._components.size(); ++i) TearDownComponent(*node._components[i]);
    for (size_t i = 0; i < node._children.size(); ++i) TearDown(*node._children[i]);
}

void World::DestroyQueued() {
    // Destroy handlers may queue more; keep going until the queues are empty.
    while (!_destroyComponents.empty() || !_destroyNodes.empty()) {
        std::vector<Weak<Component>> components;
        // Swapping into a local lets handlers queue more destruction without changing the list
        // being walked; the outer loop picks up the new entries.
        components.swap(_destroyComponents);
        for (const Weak<Component>& handle : components) {
            Component* component = handle.Get();
            if (!component) continue;
            TearDownComponent(*component);
            auto& list = component->_node->_components;
            list.erase(std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == component; }));
        }
        std::vector<Weak<Node>> nodes;
        nodes.swap(_destroyNodes);
        // Every queued node is torn down before any is freed, so an OnDestroy can still look at
        // another node in the same batch.
        for (const Weak<Node>& handle : nodes) {
            if (Node* node = handle.Get()) TearDown(*node);
        }
        for (const Weak<Node>& handle : nodes) {
            Node* node = handle.Get();
            if (!node) continue;  // freed with an ancestor
            if (node->_parent) {
                auto& siblings = node->_parent->_children;
                siblings.erase(std::find_if(siblings.begin(), siblings.end(),
                                            [&](const auto& c) { return c.get() == node; }));
            } else if (node->_scene) {
                // The returned owner is dropped at once, which frees the root and its subtree.
                node->_scene->DetachRoot(node);
            }
        }
    }
}

// --- lifecycle lists ------------------------------------------------------------------------------

void World::RegisterLive(Component* component) {
    component->_liveIndex = _live.size();
    _live.push_back(component);
    component->_pendingIndex = _pendingStart.size();
    _pendingStart.push_back(component);
}

// Slots are set to null, not erased, because Frame and RunStarts may be walking these lists by
// index and other components remember their positions. Comparing the slot with the component makes
// the call harmless for one that was never registered.
void World::UnregisterLive(Component* component) {
    if (component->_liveIndex < _live.size() && _live[component->_liveIndex] == component) {
        _live[component->_liveIndex] = nullptr;
        _liveHasHoles = true;
    }
    component->_liveIndex = SIZE_MAX;
    // By its slot, not by a scan: unloading a scene that never ran removes every component it has.
    const size_t pending = component->_pendingIndex;
    if (pending < _pendingStart.size() && _pendingStart[pending] == component) _pendingStart[pending] = nullptr;
    component->_pendingIndex = SIZE_MAX;
}

// Compacts the list in place while starting components. With A disabled, B enabled and C disabled,
// A stays in slot 0, B starts, C moves to slot 1 and the list shrinks to 2. Each kept component's
// index is updated at once, so UnregisterLive finds the right slot even during a later Start.
void World::RunStarts() {
    // A component waits here until it is active and enabled; Start may create more components.
    size_t kept = 0;
    for (size_t i = 0; i < _pendingStart.size(); ++i) {
        Component* component = _pendingStart[i];
        if (!component) continue;
        if (!component->_enableCalled) {
            component->_pendingIndex = kept;
            _pendingStart[kept++] = component;
            continue;
        }
        component->_pendingIndex = SIZE_MAX;
        component->_started = true;
        component->Start();
    }
    // Entries appended during the loop were copied down as they were visited.
    _pendingStart.resize(kept);
}

// --- frame ----------------------------------------------------------------------------------------

void World::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    _hooks[static_cast<int>(phase)].push_back(std::move(hook));
}

void World::Frame(float unscaledSeconds) {
    _time.BeginFrame(unscaledSeconds);
    // Index loops throughout: a hook or system may create another system.
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnInput();
    for (auto& hook : _hooks[static_cast<int>(FramePhase::Input)]) hook();

    _fixedAccumulator += _time.DeltaTime();
    const double fixed = _time.FixedDeltaTime();
    // Runs as many fixed steps as the elapsed time covers and carries the rest over. With a step
    // of 0.02 and a frame of 0.05, two steps run and 0.01 remains; another such frame makes 0.06
    // and runs three. The small tolerance stops rounding error from delaying a step that is due.
    while (_fixedAccumulator + 1e-9 >= fixed) {
        _fixedAccumulator -= fixed;
        for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnFixedStep(static_cast<float>(fixed));
        for (auto& hook : _hooks[static_cast<int>(FramePhase::FixedStep)]) hook();
    }

    RunStarts();
    // Components awoken during this loop join from the next frame (they have not started yet).
    const size_t updateCount = _live.size();
    for (size_t i = 0; i < updateCount; ++i) {
        // Read afresh from the list each time, since an earlier Update may have torn this
        // component down and left null.
        Component* component = _live[i];
        if (component && component->_enableCalled && component->_started) component->Update();
    }
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnAfterUpdate();
    for (auto& hook : _hooks[static_cast<int>(FramePhase::AfterUpdate)]) hook();
    _scheduler.Step(_time);
    const size_t lateCount = _live.size();
    for (size_t i = 0; i < lateCount; ++i) {
        Component* component = _live[i];
        if (component && component->_enableCalled && component->_started) component->LateUpdate();
    }
    ProcessEndOfFrame();
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnRender();
    for (auto& hook : _hooks[static_cast<int>(FramePhase::Render)]) hook();
}

// Runs after all updates and before rendering, so OnRender sees the new scene and no destroyed
// nodes.
void World::ProcessEndOfFrame() {
    DestroyQueued();
    if (!_pendingScene.empty()) {
        std::string name;
        // Emptied before loading, so a LoadScene call made while the new scene awakes is kept for
        // the next frame.
        name.swap(_pendingScene);
        LoadSceneNow(name);
        DestroyQueued();  // anything the unload queued
    }
    // Closing the holes waits until here, when Frame's loops over the list are done. A, null, B
    // becomes A, B, and B's stored index changes from 2 to 1.
    if (_liveHasHoles) {
        size_t kept = 0;
        for (Component* component : _live)
            if (component) {
                component->_liveIndex = kept;
                _live[kept++] = component;
            }
        _live.resize(kept);
        _liveHasHoles = false;
    }
}

}  // namespace Engine
