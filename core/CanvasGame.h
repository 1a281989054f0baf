#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sequence.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

class GameControl;

/// The bomb round: for each bomb it draws a question, shows it with its four answers on
/// the four wires, speaks it and runs the clock; each cut wire is judged, scored, and the
/// bomb explodes or is defused before the next bomb follows. Wire positions are texts:
/// "0" blue, "1" yellow, "2" red, "3" green; "-1" is the time-out.
class CanvasGame : public engine::Component {
 public:
  engine::Ref<GameControl> gameControl;
  engine::Ref<engine::Text> textLevel;
  /// Beside the bomb number in a level round: the level's bomb count ("/ 3"); empty in the
  /// other modes.
  engine::Ref<engine::Text> textLevelTotal;
  engine::Ref<engine::Text> textTime;
  engine::Ref<engine::Text> textScore;
  engine::Ref<engine::Text> textNewPoints;
  engine::Ref<engine::Text> textQuestion;
  engine::Ref<engine::Text> textInfo;
  engine::Ref<engine::Button> buttonAnswer0;
  engine::Ref<engine::Button> buttonAnswer1;
  engine::Ref<engine::Button> buttonAnswer2;
  engine::Ref<engine::Button> buttonAnswer3;
  engine::Ref<engine::Image> threadBlue;
  engine::Ref<engine::Image> threadYellow;
  engine::Ref<engine::Image> threadRed;
  engine::Ref<engine::Image> threadGreen;
  engine::Ref<engine::Image> bomb;
  /// The explosion picture; its object carries the explosion sound.
  engine::Ref<engine::Image> kraspEfect;
  engine::Ref<engine::Image> imageSonbra;
  engine::Ref<engine::GameObject> bombaAmbCables;
  engine::Sprite imageShapeBlue, imageShapeYellow, imageShapeRed, imageShapeGreen;
  engine::Sprite imageShapeCorrect;
  engine::Sprite imageShapeIncorrect;
  engine::Sprite imageCorrectBlue, imageCorrectYellow, imageCorrectRed, imageCorrectGreen;
  int timeSeconds = 20;
  float velocityPoints = 0.5f;
  /// How far the points rise over the cut wire's own button before they join the score.
  float pointsRise = 40;
  float pointsSuccessQuestion = 100;
  float pointsPenaltyPerSecond = 4.2f;
  int minPointsSuccess = 5;
  engine::Ref<engine::Image> imageSO;
  engine::Sprite spriteSo, spriteNoSo;
  bool isPause = false;
  bool isTime = false;
  float minutes = 0, seconds = 0, miliseconds = 0;
  bool isValidating = false;
  int priceCut = 20;
  int priceMesSegons = 10;
  /// The exit dialog of the round: the clock stands still while it is open, and leaving
  /// the round closes it.
  engine::Ref<engine::GameObject> dialogExit;

  /// The current bomb's time is over or it is defused: blocks a second time-out.
  static inline bool isGameOver = false;
  /// The current, or last, bomb was defused.
  static inline bool estaDesactivada = false;

  void Update() override;
  /// Leaving the round (by any way) closes what belongs to it: the exit dialog and the
  /// toast it timed, whose timer ends with the round.
  void OnDisable() override;

  void loadNewQuestion();
  void readQuestion();
  void pause() { isPause = true; }
  void quitPause() { isPause = false; }
  void buttonClickDialogExit();
  void buttonClickChangeSound();
  void putSoundImage();
  void setInteractableButtons(bool isInteractable);
  void resetButtonsAnswerColor();

  void validate(const std::string& actual_answer);
  engine::Button* getButtonAnswer(const std::string& pos) const;
  const engine::Sprite& getImageShape(const std::string& pos) const;
  engine::Image* getThread(const std::string& pos) const;
  void dissableThread(const std::string& pos);
  void enableThread(const std::string& pos);
  bool bombIsDesactivated() const;
  const engine::Sprite& imageCorrect() const;
  void comprovarSiEstaDesectivada();
  engine::Sequence openNextLevel();
  engine::Sequence parpadeix(engine::Ref<engine::GameObject> go, int voltes, float temps);
  /// The bomb is over or can no longer be defused: defused, timed out, or its judgement is
  /// that of the right answer's wire.
  bool isBombDecided() const;
  /// The exit dialog is shown.
  bool isDialogExitOpen() const;
  /// The points a wrong wire cut now scores.
  int pointsForCut() const;

  /// The cut help: for `priceCut` coins one wrong, still cuttable wire is cut as the
  /// player's own cut would be.
  void buttonClickCut();
  /// The more-seconds help: for `priceMesSegons` coins the clock gains 20 seconds.
  void buttonClickMesSegons();
  /// Pays from the wallet with the "- N" toast, timed by this round.
  void downCoins(int coins);
  static constexpr float kShortageToastSeconds = 1.5f;

  /// The clock as shown: "{0:00}:{1:00}:{2:00}" with minutes, seconds and hundredths.
  static std::string clockText(float minutes, float seconds, float miliseconds);

 private:
  engine::Sequence startTime();
  engine::Sequence validated(std::string actual_answer);
  void showCutLook(const std::string& pos);
  void showIntactLook(const std::string& pos);
  void showClock();
  void runClock();
  void movePointsLabel();
  void leaveForUndrawableQuestion();
  /// Set when the judgement of a fatal cut (or of the time-out) begins; cleared at load.
  bool isExploding_ = false;
  /// Where the rising points stop and the score takes them.
  float pointsStopY_ = 0;
  static void setShown(engine::Component* component, bool shown);
  static void setShown(engine::GameObject* object, bool shown);
};
