/*
 * Drives the life of scenes, objects and components: loading, waking, the fixed order of steps in
 * a frame, and destruction. Waking a component queues it for Start, and only started components
 * receive Update and FixedUpdate. Destroy requests and scene changes are queued and carried out at
 * the end of the frame, after the updates. Loops that run callbacks work on lists taken beforehand
 * and check each entry again, because a callback may hide or destroy what comes later. The queues
 * live in one unlocked state record, replaced at start and shutdown.
 */
#include "platform/engine/Engine.h"

#include <vector>

#include "platform/base/Debug.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SequenceScheduler.h"
#include "platform/engine/Time.h"

namespace engine {
namespace {

struct EngineState {
  bool running = false;
  // Game seconds not yet used up by fixed steps, carried from frame to frame.
  double fixedAccumulator = 0;
  std::vector<Ref<Component>> startQueue;
  std::vector<Ref<GameObject>> destroyQueue;
  std::vector<Ref<Component>> componentDestroyQueue;
  std::vector<std::function<void()>> laterQueue;
};

EngineState& state() {
  static EngineState engineState;
  return engineState;
}

/// The input step, installed by the interface room; it outlives engine restarts.
struct InputStage {
  void (*deliver)() = nullptr;
  void (*endFrame)() = nullptr;
};

InputStage& inputStage() {
  static InputStage stage;
  return stage;
}

/// The web transfers' poll, installed by the network room; it outlives engine restarts.
void (*&transferStage())() {
  static void (*poll)() = nullptr;
  return poll;
}

/// Fixed steps one frame may run at most, whatever the time scale.
constexpr int kMaxFixedStepsPerFrame = 250;

void stopSequencesBelow(GameObject& object) {
  object.forEach([](GameObject& each) {
    for (const auto& component : each.components()) SequenceScheduler::stopAll(*component);
  });
}

// Returns a snapshot, so callbacks may change the scene while a caller loops over it. Entries can
// go stale meanwhile and must be tested before use.
std::vector<Ref<Component>> activeComponents() {
  std::vector<Ref<Component>> found;
  Engine::forEachLoadedRoot([&found](GameObject& root) {
    root.forEach(
        [&found](GameObject& object) {
          for (const auto& component : object.components()) {
            if (component->enabled()) found.emplace_back(component.get());
          }
        },
        false);
  });
  return found;
}

}  // namespace

void Engine::start(const std::string& sceneName) {
  // Drops whatever an earlier run left queued. The persistent scene is then marked loaded before
  // the first scene wakes, as waking components may already move objects into it.
  state() = EngineState{};
  state().running = true;
  Scene& persistent = SceneManager::persistentScene();
  persistent.loaded_ = true;
  loadScene(sceneName);
}

bool Engine::isRunning() { return state().running; }

void Engine::frame(double unscaledSeconds) {
  if (!state().running) return;
  const double before = Time::time();
  Time::beginFrame(unscaledSeconds);
  // Measured on the game clock, so the fixed steps follow the game time that really passed and not
  // the raw argument.
  const double advanced = Time::time() - before;
  runLaterQueue();
  runStarts();
  if (inputStage().deliver) inputStage().deliver();
  runFixedSteps(advanced);
  // A second pass, so that components woken by input or a fixed step get Start before this frame's
  // Update.
  runStarts();
  for (auto& ref : activeComponents()) {
    Component* component = ref.get();
    if (component && component->started_ && component->isActiveAndEnabled()) component->Update();
  }
  if (transferStage()) transferStage()();
  SequenceScheduler::resumeDue();
  endOfFrame();
  if (inputStage().endFrame) inputStage().endFrame();
}

void Engine::runLater(std::function<void()> callback) { state().laterQueue.push_back(std::move(callback)); }

void Engine::runLaterQueue() {
  std::vector<std::function<void()>> due;
  // Taking the list first means that a callback which calls runLater again is served next frame
  // instead of extending this loop.
  due.swap(state().laterQueue);
  for (auto& callback : due) callback();
}

void Engine::setInputStage(void (*deliver)(), void (*endFrame)()) { inputStage() = {deliver, endFrame}; }

void Engine::setTransferStage(void (*poll)()) { transferStage() = poll; }

void Engine::runStarts() {
  auto& queue = state().startQueue;
  // Start may wake further components, which join the queue; looping until it is empty starts them
  // in this same pass.
  while (!queue.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(queue);
    for (auto& ref : batch) {
      Component* component = ref.get();
      if (!component) continue;
      // Cleared before the activity test, so a component that is inactive now can be queued again
      // when it is next enabled.
      component->startQueued_ = false;
      if (component->started_ || !component->isActiveAndEnabled()) continue;
      component->started_ = true;
      component->Start();
    }
  }
}

void Engine::runFixedSteps(double gameSeconds) {
  // Game time, capped and scaled as the frame's duration is, so that a stalled frame
  // cannot run more steps than the game time it advanced.
  state().fixedAccumulator += gameSeconds;
  int steps = 0;
  std::vector<Ref<Component>> stepping;
  // A small tolerance keeps 50 steps of 0.02 s in exactly one second.
  while (state().fixedAccumulator + 1e-9 >= Time::fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
    // With steps of 0.02 s, a frame of 0.05 s runs two and leaves 0.01 s for the next frame.
    state().fixedAccumulator -= Time::fixedDeltaTime;
    if (steps++ == 0) stepping = activeComponents();  // one walk serves every step of the frame
    Time::setInFixedStep(true);
    for (auto& ref : stepping) {
      Component* component = ref.get();
      if (component && component->started_ && component->isActiveAndEnabled()) component->FixedUpdate();
    }
    Time::setInFixedStep(false);
  }
  // At the cap the remaining time is discarded; otherwise the backlog would burden the frames that
  // follow.
  if (steps == kMaxFixedStepsPerFrame) state().fixedAccumulator = 0;
}

void Engine::endOfFrame() {
  // Component requests made by the callbacks below wait for the next frame's end. Object requests
  // made there are still served now, since that queue is taken afterwards.
  auto components = std::move(state().componentDestroyQueue);
  state().componentDestroyQueue.clear();
  for (auto& ref : components) {
    Component* component = ref.get();
    if (!component) continue;
    GameObject& owner = component->gameObject();
    if (component->onEnableCalled_) {
      component->onEnableCalled_ = false;
      component->OnDisable();
    }
    SequenceScheduler::stopAll(*component);
    if (component->awoken_) component->OnDestroy();
    auto& list = owner.components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->get() == component) {
        // The component leaves its owner's list only after OnDisable and OnDestroy have run, so
        // both still find it attached.
        list.erase(it);
        break;
      }
    }
  }
  auto objects = std::move(state().destroyQueue);
  state().destroyQueue.clear();
  for (auto& ref : objects) {
    if (GameObject* object = ref.get()) destroyNow(*object);
  }
  // Loading comes after the destroy queues, when this frame's updates no longer walk the old
  // scene.
  std::string load = SceneManager::takePendingLoad();
  if (!load.empty()) loadScene(load);
  SequenceScheduler::sweep();
}

// The order matters: OnDisable, sequences stopped, OnDestroy, and only then is the object detached
// and freed. Sequences are stopped here as well because an inactive object skips onDeactivated.
// OnDestroy goes only to components that had Awake.
void Engine::destroyNow(GameObject& object) {
  if (object.inWorld() && object.activeInHierarchy()) onDeactivated(object);
  stopSequencesBelow(object);
  object.forEach([](GameObject& each) {
    for (const auto& component : each.components()) {
      if (component->awoken_) component->OnDestroy();
    }
  });
  std::unique_ptr<GameObject> held = object.detach();
  held.reset();
}

void Engine::unloadActiveScene() {
  std::unique_ptr<Scene> old = SceneManager::releaseActiveScene();
  if (!old) return;
  while (old->rootCount() > 0) destroyNow(old->root(0));
  old.reset();
}

void Engine::loadScene(const std::string& name) {
  // Looked up before anything is unloaded, so an unknown name leaves the current scene running.
  const SceneManager::Builder* build = SceneManager::builder(name);
  if (!build) {
    Debug::LogError("Scene '" + name + "' is not registered");
    return;
  }
  unloadActiveScene();
  SceneManager::setActiveScene(std::make_unique<Scene>(name));
  Scene& scene = *SceneManager::activeScene();
  (*build)(scene);
  // Set once the builder has finished and before the roots wake, so Awake runs with the whole
  // scene built.
  scene.loaded_ = true;
  // A root may leave the scene while it wakes (a component keeping it across loads), so
  // the roots are taken first.
  std::vector<Ref<GameObject>> roots;
  for (std::size_t i = 0; i < scene.rootCount(); ++i) roots.emplace_back(&scene.root(i));
  for (auto& ref : roots) {
    if (GameObject* root = ref.get(); root && root->activeSelf()) onActivated(*root);
  }
}

void Engine::shutdown() {
  // A repeated call does nothing. Quit callbacks come first, while both scenes still exist; the
  // state is reset last, which also drops requests queued during the teardown.
  if (!state().running) return;
  for (auto& ref : activeComponents()) {
    if (Component* component = ref.get()) component->OnApplicationQuit();
  }
  unloadActiveScene();
  Scene& persistent = SceneManager::persistentScene();
  while (persistent.rootCount() > 0) destroyNow(persistent.root(0));
  SceneManager::releasePersistentScene();
  SequenceScheduler::clear();
  state() = EngineState{};
}

void Engine::forEachLoadedRoot(const std::function<void(GameObject&)>& visit) {
  for (Scene* scene : {SceneManager::activeScene(), &SceneManager::persistentScene()}) {
    if (!scene || !scene->isLoaded()) continue;
    for (std::size_t i = 0; i < scene->rootCount(); ++i) visit(scene->root(i));
  }
}

void Engine::forEachActiveComponent(const std::function<void(Component&)>& visit) {
  for (auto& ref : activeComponents()) {
    if (Component* component = ref.get(); component && component->isActiveAndEnabled()) visit(*component);
  }
}

// Wakes an object's own components before its children. The loops use indexes and read the counts
// again each time, because Awake or OnEnable may add components or children. Activity is also
// checked again, as one component may hide the object before the rest have woken.
void Engine::onActivated(GameObject& object) {
  if (!object.activeSelf()) return;
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    Component& component = *object.components()[i];
    if (!object.activeInHierarchy()) return;
    awaken(component);
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    GameObject& child = object.child(i);
    if (child.activeSelf() && object.activeInHierarchy()) onActivated(child);
  }
}

// Brings a component as far as its state allows, and may be called repeatedly: the flags keep
// Awake to one call and OnEnable to one per activation. Awake comes before the enabled test, so a
// disabled component on an activated object still gets it.
void Engine::awaken(Component& component) {
  GameObject& object = component.gameObject();
  if (!component.awoken_) {
    component.awoken_ = true;
    component.Awake();
  }
  // Tested after Awake, which may itself have disabled the component or hidden the object.
  if (!component.enabled_ || !object.activeInHierarchy() || !object.inWorld()) return;
  if (!component.onEnableCalled_) {
    component.onEnableCalled_ = true;
    component.OnEnable();
  }
  // startQueued_ prevents a second entry when a component is switched off and on before the queue
  // runs.
  if (!component.started_ && !component.startQueued_) {
    component.startQueued_ = true;
    state().startQueue.emplace_back(&component);
  }
}

void Engine::onDeactivated(GameObject& object) {
  object.forEach([](GameObject& each) {
    for (std::size_t i = 0; i < each.components().size(); ++i) {
      Component& component = *each.components()[i];
      // Components that never had OnEnable are passed over. The flag is cleared before the
      // callback, so a nested deactivation does not call OnDisable twice.
      if (component.onEnableCalled_) {
        component.onEnableCalled_ = false;
        component.OnDisable();
      }
    }
  });
  stopSequencesBelow(object);
}

void Engine::requestDestroy(GameObject& object) {
  // Repeated requests are ignored, so an object enters the queue once.
  if (object.destroyRequested_) return;
  object.destroyRequested_ = true;
  state().destroyQueue.emplace_back(&object);
}

// Queued rather than done at once, so a component can ask for its own removal from inside its
// Update.
void Engine::requestDestroy(Component& component) { state().componentDestroyQueue.emplace_back(&component); }

}  // namespace engine
