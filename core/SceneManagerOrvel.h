#pragma once

#include <string>

#include "platform/engine/Component.h"

/// Loads scenes by name in place of the current one.
class SceneManagerOrvel : public engine::Component {
 public:
  static void openSceneStatic(const std::string& scene);
  /// The same, for binding to a control.
  void openScene(const std::string& scene);
  /// The name of the active scene.
  static std::string loadedLevelName();
};
