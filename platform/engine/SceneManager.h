#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Scene;

/// Scenes by name. A scene is registered with the function that builds its objects (the
/// scene content, kept apart from component logic); loading one replaces the current scene
/// at the end of the frame, except for the objects marked to survive scene loads.
class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  static void registerScene(const std::string& name, Builder builder);
  static bool hasScene(const std::string& name);
  /// Requests a load at the end of the frame; an unknown name is logged and ignored.
  static void LoadScene(const std::string& name);
  static std::string activeSceneName();

  static Scene* activeScene();
  /// The scene that holds the objects kept across loads.
  static Scene& persistentScene();
  /// The load requested in this frame, if any (consumed by the engine).
  static std::string takePendingLoad();
  static const Builder* builder(const std::string& name);
  static void setActiveScene(std::unique_ptr<Scene> scene);
  static std::unique_ptr<Scene> releaseActiveScene();
  static void releasePersistentScene();
};

}  // namespace engine
