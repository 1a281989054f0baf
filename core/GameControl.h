#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sequence.h"

class CanvasGame;

/// The flow of runs in the main scene: shows one of its three screen groups (main menu,
/// round, level selection), starts a run in a mode, advances it bomb by bomb and hands
/// over to the finish scene when the run is over.
class GameControl : public engine::Component {
 public:
  static constexpr int CANVAS_MAINMENU = 1;
  static constexpr int CANVAS_GAME = 2;
  static constexpr int CANVAS_FINISH = 10;
  static constexpr int CANVAS_SELECT_LEVEL = 100;

  engine::Ref<engine::GameObject> canvasMainMenu;
  engine::Ref<engine::GameObject> canvasGame;
  engine::Ref<engine::GameObject> canvasSelectGame;

  /// Start a run at once when the main scene starts (set by the finish screen); kept in
  /// process memory only.
  static inline bool isGame = false;

  void Start() override;
  void Update() override;

  void setActiveCanvas(int CANVAS);
  void startGame(int mode);
  void startGameLevel(int Bombslevel);
  void restartGame();
  void nextLevel();
  static void restartLevelScore();
  void sendQuestion();

 private:
  bool isGoToFinish() const;
  /// Half a second into the scene, a frame with time to spare readies the first draw.
  engine::Sequence prepareFirstDraw();
  CanvasGame* roundComponent() const;
  static void setShown(const engine::Ref<engine::GameObject>& group, bool shown);
  static bool isShown(const engine::Ref<engine::GameObject>& group);
};
