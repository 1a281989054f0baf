#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"

/// The level selection and, through its static members, the keeper of the level ladder:
/// level k asks for k defused bombs in a row; levels unlock one after the other.
class CanvasSelectGame : public engine::Component {
 public:
  static constexpr const char* lastLevel = "lastLevels5";
  static constexpr const char* maxLevel = "maxLevel5";
  /// Bombs to defuse for each level index (index i needs i bombs).
  static const std::array<int, 40> bombesPerNivell;

  /// The level buttons in ladder order; the button at position a stands for level a + 1.
  std::vector<engine::Ref<engine::Button>> buttons;
  engine::Ref<engine::GameObject> contentScroll;

  void OnEnable() override;

  static void setPlayLevel(int value);
  static int getPlayLevel();
  static void setPlayBombsLevel(int bombsLevel);
  static int getPlayBombsLevel();
  static bool isLevelFinished();
  static void increaseLastLevel();
  /// The highest unlocked level.
  static int getMaxLevel();

 private:
  static void setMaxLevel(int value);
  void scrollToLastLevel(int highest);
};
