/*
 * Drives a run through the stored counters and the three screen groups. Starting a run stores the
 * mode, zeroes the counters and calls nextLevel, which either ends the run or counts and loads
 * another bomb. The finish canvas is a separate scene, so reaching it leaves this one. A static
 * flag that survives the scene change tells Start whether to resume play or show the menu.
 */
#include "core/GameControl.h"

#include <vector>

#include "ads/FullBanner.h"
#include "core/CanvasGame.h"
#include "core/CanvasSelectGame.h"
#include "core/GameControlPrefs.h"
#include "core/SceneManagerOrvel.h"
#include "language/TextToSpeechOrvel.h"
#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "platform/ui/Input.h"
#include "questions/DataBaseAccess.h"
#include "services/PlayGames.h"
#include "services/Util.h"

using engine::Screen;

namespace {

/// Field 1 (the question) of a shuffled question string, or "" when it has none.
std::string questionField(const std::string& shuffled) {
  auto first = shuffled.find(';');
  if (first == std::string::npos) return "";
  auto second = shuffled.find(';', first + 1);
  // For "7;Why?;a;b" this returns "Why?"; without a second semicolon it returns everything after
  // the first.
  return shuffled.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

}  // namespace

void GameControl::Start() {
  StartSequence(prepareFirstDraw());
  if (isGame) {
    // Cleared before use, so a later start of the scene opens the menu unless the flag is set
    // again.
    isGame = false;
    restartGame();
  } else {
    setActiveCanvas(CANVAS_MAINMENU);
  }
}

engine::Sequence GameControl::prepareFirstDraw() {
  co_await engine::wait(0.5);
  DataBaseAccess::prepareFirstDraw();
}

void GameControl::Update() {
  if (!engine::Input::backKeyDown()) return;
  // The chain stops at the first group shown, so one key press makes one step back and does not
  // also act on the menu it has just opened.
  if (isShown(canvasMainMenu)) {
    engine::Application::Quit();
  } else if (isShown(canvasSelectGame)) {
    setActiveCanvas(CANVAS_MAINMENU);
  } else if (isShown(canvasGame)) {
    // Speech is stopped here because switching the canvas does not do it.
    TextToSpeechOrvel::stop();
    setActiveCanvas(CANVAS_MAINMENU);
  }
}

void GameControl::setShown(const engine::Ref<engine::GameObject>& group, bool shown) {
  if (engine::GameObject* object = group.get()) object->SetActive(shown);
}

bool GameControl::isShown(const engine::Ref<engine::GameObject>& group) {
  engine::GameObject* object = group.get();
  return object && object->activeInHierarchy();
}

void GameControl::setActiveCanvas(int CANVAS) {
  switch (CANVAS) {
    case CANVAS_MAINMENU:
      setShown(canvasGame, false);
      setShown(canvasSelectGame, false);
      setShown(canvasMainMenu, true);
      Screen::setSleepTimeout(1);
      break;
    case CANVAS_GAME:
      setShown(canvasMainMenu, false);
      setShown(canvasSelectGame, false);
      setShown(canvasGame, true);
      Screen::setSleepTimeout(Screen::NeverSleep);
      break;
    case CANVAS_FINISH:
      Screen::setSleepTimeout(1);
      FullBanner::showInterstitial();
      SceneManagerOrvel::openSceneStatic("FinishScene");
      break;
    case CANVAS_SELECT_LEVEL:
      setShown(canvasMainMenu, false);
      setShown(canvasGame, false);
      FullBanner::showInterstitialOneTime();
      setShown(canvasSelectGame, true);
      Screen::setSleepTimeout(1);
      break;
    default:
      break;
  }
}

void GameControl::startGame(int mode) {
  // The mode is stored and the counters zeroed before nextLevel, whose end-of-run test reads both.
  // Counters left over from an exploded bomb would end a new run at once.
  GameControlPrefs::setMode(mode);
  restartLevelScore();
  nextLevel();
}

void GameControl::startGameLevel(int Bombslevel) {
  // The chosen level is stored first because startGame already asks CanvasSelectGame whether the
  // level is finished.
  CanvasSelectGame::setPlayBombsLevel(Bombslevel);
  startGame(GameControlPrefs::MODE_LEVELS);
}

void GameControl::restartGame() {
  // Levels mode returns to the selection screen instead of repeating the level; other modes start
  // again directly with zeroed counters.
  if (GameControlPrefs::isModeLevels()) {
    setActiveCanvas(CANVAS_SELECT_LEVEL);
  } else {
    startGame(GameControlPrefs::getMode());
  }
}

void GameControl::restartLevelScore() {
  GameControlPrefs::setLevelSuccess(0);
  GameControlPrefs::setLevel(0);
  GameControlPrefs::setScore(0);
}

// Must run before the next bomb is counted, while the level still equals the bombs presented so
// far. In the two modes that end on an explosion, 4 presented and 3 defused means the run is over,
// while 4 and 4 continues. The ten-bomb mode ignores explosions and ends at exactly 10.
bool GameControl::isGoToFinish() const {
  int level = GameControlPrefs::getLevel();
  int success = GameControlPrefs::getLevelSuccess();
  if (level == 10 && GameControlPrefs::isMode10()) return true;
  if (level != success && (GameControlPrefs::isModeKrasp() || GameControlPrefs::isModeLevels())) return true;
  return GameControlPrefs::isModeLevels() && CanvasSelectGame::isLevelFinished();
}

CanvasGame* GameControl::roundComponent() const {
  engine::GameObject* group = canvasGame.get();
  return group ? group->GetComponent<CanvasGame>() : nullptr;
}

void GameControl::nextLevel() {
  PlayGames::unlockArchievement(GameControlPrefs::getLevelSuccess());
  if (isGoToFinish()) {
    // Runs in every mode, and before the finish canvas starts to load its scene.
    CanvasSelectGame::increaseLastLevel();
    setActiveCanvas(CANVAS_FINISH);
    return;
  }
  GameControlPrefs::increaseLevel();
  // A round already on screen is left alone, so its group is not switched again between bombs.
  if (!isShown(canvasGame)) setActiveCanvas(CANVAS_GAME);
  // The group is shown before its question is loaded, and a scene without a round component just
  // skips the loading.
  if (CanvasGame* round = roundComponent()) round->loadNewQuestion();
}

void GameControl::sendQuestion() {
  // A question string without a semicolon contributes an empty text, so both numbered lines are
  // present in any case.
  std::string txtAdd = "2- " + questionField(DataBaseAccess::getPreguntaActual2()) + "\r\n\r\n1- " +
                       questionField(DataBaseAccess::getPreguntaActual()) + "\r\n";
  Util::SendEmail(txtAdd);
}
