#pragma once

#include <functional>
#include <string>

namespace engine {

class Component;
class GameObject;

/// The frame loop and the engine's order of calls. One frame runs: input, fixed steps
/// (0.02 s of game time each, as many as the frame advanced game time), every-frame steps,
/// the web transfers' poll, timed sequences, end-of-frame work (deferred destroys, a
/// requested scene load). Drawing is the backend's, after the frame; it never changes game
/// state.
class Engine {
 public:
  /// Loads the first scene now: the creation and becoming-active steps run at once; the
  /// first-frame steps run at the start of the next frame.
  static void start(const std::string& sceneName);
  /// Runs one frame lasting `unscaledSeconds` of real or virtual time.
  static void frame(double unscaledSeconds);
  /// Runs the quit steps of every active component, then ends all scenes.
  static void shutdown();
  static bool isRunning();

  /// Runs `callback` at the start of the next frame, before its first-frame steps; never
  /// inside the call. Platform services deliver completions and events this way, on the
  /// main thread and on a later frame, as a phone SDK does. A callback posted while the
  /// queue runs waits for the frame after.
  static void runLater(std::function<void()> callback);

  /// Hooks the input step into every frame: `deliver` runs after the first-frame steps and
  /// before the fixed steps, `endFrame` last. The interface room's input installs itself
  /// when the first event is queued, so the engine core needs nothing above it.
  static void setInputStage(void (*deliver)(), void (*endFrame)());
  /// Hooks the web transfers into every frame: `poll` runs once a frame, after the
  /// every-frame steps and before the timed sequences resume, so that a sequence awaiting a
  /// transfer resumes in the frame that completed it. The network room installs it when its
  /// first transfer starts.
  static void setTransferStage(void (*poll)());

  /// Visits the root objects of the loaded scenes (the active scene first).
  static void forEachLoadedRoot(const std::function<void(GameObject&)>& visit);
  /// Visits every component that is active and enabled, in hierarchy order.
  static void forEachActiveComponent(const std::function<void(Component&)>& visit);

  // Called by objects and components when their state changes.
  static void onActivated(GameObject& object);
  static void onDeactivated(GameObject& object);
  static void awaken(Component& component);
  static void requestDestroy(GameObject& object);
  static void requestDestroy(Component& component);

 private:
  static void loadScene(const std::string& name);
  static void runStarts();
  static void runLaterQueue();
  static void runFixedSteps(double gameSeconds);
  static void endOfFrame();
  static void destroyNow(GameObject& object);
  static void unloadActiveScene();
};

}  // namespace engine
