/*
 * Runs one bomb at a time, from loading its question to handing over to nextLevel. loadNewQuestion
 * resets the round and starts a 1.5 second delay, after which the wires can be cut and Update runs
 * the clock. The cut help and the time-out both go through validate, whose sequence ends in an
 * explosion or in points and a check for defusal. The key kept by GameControlPrefs names the fatal
 * wire: cutting it explodes the bomb, while cutting the other three defuses it. isPause holds the
 * clock during a judgement, and isValidating keeps a second judgement from starting meanwhile.
 */
#include "core/CanvasGame.h"

#include <cmath>
#include <random>
#include <cstdlib>
#include <vector>

#include "core/CanvasSelectGame.h"
#include "core/CoinsHelper.h"
#include "core/GameControl.h"
#include "core/GameControlPrefs.h"
#include "core/NumberText.h"
#include "language/Idioma.h"
#include "language/TextToSpeechOrvel.h"
#include "platform/base/Math.h"
#include "platform/engine/Time.h"
#include "platform/media/Audio.h"
#include "questions/DataBaseAccess.h"
#include "questions/StringUtil.h"
#include "services/Util.h"
#include "toolkit/Logs.h"

using engine::Button;
using engine::GameObject;
using engine::Image;
using engine::Sequence;
using engine::Sprite;
using engine::Text;
using engine::Vector3;
using engine::wait;

namespace {

const char* const kPositions[] = {"0", "1", "2", "3"};

// Rounds to a whole number and pads it to two digits with the sign kept in front: 7 gives "07", -1
// gives "-01", and 100 keeps its three digits.
std::string twoDigits(float value) {
  long whole = std::lround(value);
  std::string digits = std::to_string(std::labs(whole));
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return (whole < 0 ? "-" : "") + digits;
}

void setText(const engine::Ref<Text>& label, const std::string& text) {
  if (Text* shown = label.get()) shown->text = text;
}

}  // namespace

// A null component is skipped, so callers can pass ref.get() without checking it first.
void CanvasGame::setShown(engine::Component* component, bool shown) {
  if (component) component->gameObject().SetActive(shown);
}

void CanvasGame::setShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

// Minutes and seconds are rounded, but hundredths are cut off, so 98.7 shows as 98. Their sign is
// dropped because runClock can leave them just below zero at the end of a frame: -1.6 shows as
// "01".
std::string CanvasGame::clockText(float minutes, float seconds, float miliseconds) {
  float hundredths = std::trunc(std::fabs(miliseconds));
  return twoDigits(minutes) + ":" + twoDigits(seconds) + ":" + twoDigits(hundredths);
}

void CanvasGame::showClock() { setText(textTime, clockText(minutes, seconds, miliseconds)); }

void CanvasGame::loadNewQuestion() {
  setText(textLevelTotal,
          GameControlPrefs::isModeLevels() ? "/ " + std::to_string(CanvasSelectGame::getPlayBombsLevel()) : "");
  if (GameControlPrefs::isModeLevels()) {
    setText(textInfo, Idioma::getText("level") + " " + std::to_string(CanvasSelectGame::getPlayBombsLevel()));
  } else if (GameControlPrefs::isMode10()) {
    setText(textInfo, Idioma::getText("10_bombs"));
  } else if (GameControlPrefs::isModeKrasp()) {
    setText(textInfo, "Krasp!");
  }
  putSoundImage();
  isValidating = false;
  isExploding_ = false;
  setShown(kraspEfect.get(), false);
  setInteractableButtons(false);
  isTime = false;
  isGameOver = false;
  // Switching the group off and on again gives it a fresh activation even if it was still active
  // from the previous bomb.
  if (GameObject* group = bombaAmbCables.get()) {
    group->SetActive(false);
    group->SetActive(true);
  }
  for (const char* pos : kPositions) setShown(getButtonAnswer(pos), true);
  for (const char* pos : kPositions) enableThread(pos);
  setShown(imageSonbra.get(), true);
  setShown(bomb.get(), true);
  // The clock is shown afresh too: a blink of the more-seconds help that was cut short
  // when the round was left would otherwise leave it hidden for every later bomb.
  setShown(textTime.get(), true);
  resetButtonsAnswerColor();
  setText(textLevel, GameControlPrefs::getLevelText());
  setText(textScore, std::to_string(GameControlPrefs::getScore()));

  if (DataBaseAccess::GetQuestion(GameControlPrefs::getLevel()).empty()) {
    leaveForUndrawableQuestion();
    return;
  }
  // The row is split at semicolons: field 1 is the question, fields 2 to 5 are the answers for
  // wires "0" to "3", and field 6 is the key of the fatal wire. Resizing to 7 pads a short row
  // with empty texts, so the indexes below stay in range.
  std::vector<std::string> fields = StringUtil::split(DataBaseAccess::getPreguntaActual(), ';');
  fields.resize(7);
  for (int i = 0; i < 4; ++i) {
    if (Button* button = getButtonAnswer(kPositions[i])) {
      if (Text* label = button->label()) label->text = StringUtil::firtsCapital(fields[static_cast<std::size_t>(i + 2)]);
    }
  }
  setText(textQuestion, StringUtil::firtsCapital(fields[1]));
  estaDesactivada = false;
  GameControlPrefs::setCorrectAnswer(fields[6]);
  // Speaks what the question label holds, so it has to come after the label is filled.
  readQuestion();

  // Starting at zero hundredths makes the first tick borrow a second: 20 seconds are set as 0
  // minutes and 20 seconds, and the clock goes on at 19 seconds and nearly 100 hundredths. A
  // timeSeconds of 90 would be split into 1 minute and 30 seconds.
  miliseconds = 0;
  minutes = static_cast<float>(timeSeconds / 60);
  seconds = static_cast<float>(timeSeconds % 60);
  showClock();
  setShown(textNewPoints.get(), false);
  StartSequence(startTime());
}

void CanvasGame::leaveForUndrawableQuestion() {
  // The bomb could not be shown: the run's counters go back to where they stood, and the
  // main menu says why the run ended. The toast is timed by the main menu's wallet, since
  // this round is hidden.
  GameControlPrefs::setLevel(engine::saturatingSubtract(GameControlPrefs::getLevel(), 1));
  GameControl* flow = gameControl.get();
  if (flow) flow->setActiveCanvas(GameControl::CANVAS_MAINMENU);
  // The main menu's wallet is looked up to time the toast; without one, the flow object itself
  // does it.
  engine::Component* timer = flow && flow->canvasMainMenu ? flow->canvasMainMenu->GetComponent<CoinsHelper>() : nullptr;
  Util::showToast(timer ? timer : static_cast<engine::Component*>(flow), Idioma::getText("question_unavailable"), 3.0f);
}

// Opens the wires and the clock together, 1.5 seconds after loading. quitPause is needed here
// because both endings of the previous bomb leave isPause set and loadNewQuestion does not clear
// it.
Sequence CanvasGame::startTime() {
  co_await wait(1.0);
  co_await wait(0.5);
  setInteractableButtons(true);
  isTime = true;
  quitPause();
}

void CanvasGame::readQuestion() {
  Text* question = textQuestion.get();
  TextToSpeechOrvel::read(question ? question->text : std::string());
}

void CanvasGame::buttonClickDialogExit() {
  if (GameControl* flow = gameControl.get()) flow->setActiveCanvas(GameControl::CANVAS_MAINMENU);
  isPause = false;
}

void CanvasGame::buttonClickChangeSound() {
  TextToSpeechOrvel::saveSound(!TextToSpeechOrvel::isSound());
  putSoundImage();
  readQuestion();
}

void CanvasGame::putSoundImage() {
  if (Image* image = imageSO.get()) image->sprite = TextToSpeechOrvel::isSound() ? spriteSo : spriteNoSo;
}

void CanvasGame::setInteractableButtons(bool isInteractable) {
  for (const char* pos : kPositions) {
    if (Button* button = getButtonAnswer(pos)) button->interactable = isInteractable;
  }
}

void CanvasGame::resetButtonsAnswerColor() {
  for (const char* pos : kPositions) {
    if (Button* button = getButtonAnswer(pos)) {
      if (Image* image = button->image()) image->sprite = getImageShape(pos);
    }
  }
}

void CanvasGame::OnDisable() {
  if (GameObject* dialog = dialogExit.get()) dialog->SetActive(false);
  Util::removeToasts();
}

bool CanvasGame::isDialogExitOpen() const {
  GameObject* dialog = dialogExit.get();
  return dialog && dialog->activeSelf();
}

bool CanvasGame::isBombDecided() const { return isGameOver || isExploding_; }

// The clock runs first, so a time-out is noticed in the same frame in which minutes drop below
// zero. isGameOver is set before validate because the sequence relies on it to skip the cut
// flicker and go to the explosion. The points label moves even while the clock is held.
void CanvasGame::Update() {
  // The exit dialog holds the clock whatever a judgement or the start delay does meanwhile.
  if (isTime && !isPause && !isDialogExitOpen()) runClock();
  if (minutes < 0 && !isGameOver) {
    isGameOver = true;
    isTime = false;
    setText(textTime, "00:00:00");
    validate("-1");
  }
  movePointsLabel();
}

// Counts down by borrowing: spent hundredths take a second, and spent seconds take a minute. From
// 0 minutes and 0 seconds the borrow gives -1 minutes and 59 seconds, and that negative minute is
// the time-out signal Update looks for.
void CanvasGame::runClock() {
  if (miliseconds <= 0) {
    if (seconds <= 0) {
      Logs::info("minutes " + numberText(minutes));
      minutes -= 1;
      seconds = 59;
    } else {
      seconds -= 1;
    }
    miliseconds = 100;
  }
  miliseconds -= 100 * engine::Time::deltaTime();
  showClock();
}

// Lifts the label by velocityPoints per call, so the default rise of 40 at 0.5 takes 80 updates.
// The stored total was already raised in validated; here the score label merely catches up with it
// once the rise ends.
void CanvasGame::movePointsLabel() {
  Text* points = textNewPoints.get();
  Text* score = textScore.get();
  if (!points || !score || !points->gameObject().activeInHierarchy()) return;
  engine::Transform& rising = points->transform();
  engine::Vector3 at = rising.position();
  if (at.y < pointsStopY_) {
    rising.setPosition({at.x, at.y + velocityPoints, 0});
  } else {
    points->gameObject().SetActive(false);
    score->text = std::to_string(GameControlPrefs::getScore());
  }
}

// The flag is set before the sequence starts, so further cuts are dropped, not queued, until the
// judgement ends.
void CanvasGame::validate(const std::string& actual_answer) {
  if (isValidating) return;
  isValidating = true;
  StartSequence(validated(actual_answer));
}

void CanvasGame::showCutLook(const std::string& pos) {
  if (Button* button = getButtonAnswer(pos)) {
    if (Image* image = button->image()) image->sprite = imageShapeCorrect;
  }
  dissableThread(pos);
}

void CanvasGame::showIntactLook(const std::string& pos) {
  if (Button* button = getButtonAnswer(pos)) {
    if (Image* image = button->image()) image->sprite = getImageShape(pos);
  }
  enableThread(pos);
}

// The answer is taken by value because the sequence outlives the call: a reference could point to
// a destroyed string after the first wait, such as the candidate picked in buttonClickCut.
Sequence CanvasGame::validated(std::string actual_answer) {
  constexpr double step = 0.15;
  // Decided before the first wait, so that isBombDecided already refuses the more-seconds help
  // while the fatal wire is still flickering.
  isExploding_ = GameControlPrefs::isCorrectAnswer(actual_answer) || isGameOver;
  pause();
  if (!isGameOver) {
    // A disabled button is the record of a cut wire: bombIsDesactivated counts these. The wire
    // then flickers between cut and intact for 0.75 seconds and ends cut.
    if (Button* button = getButtonAnswer(actual_answer)) button->interactable = false;
    co_await wait(step);
    showCutLook(actual_answer);
    co_await wait(step);
    showIntactLook(actual_answer);
    co_await wait(step);
    showCutLook(actual_answer);
    co_await wait(step);
    showIntactLook(actual_answer);
    co_await wait(step);
    showCutLook(actual_answer);
  }
  if (GameControlPrefs::isCorrectAnswer(actual_answer) || isGameOver) {
    bool timedOut = actual_answer == "-1";
    TextToSpeechOrvel::readTraduccion(timedOut ? "time" : "incorrect");
    pause();
    setInteractableButtons(false);
    for (const char* pos : kPositions) {
      if (Button* button = getButtonAnswer(pos)) {
        if (Image* image = button->image()) image->sprite = imageShapeCorrect;
      }
    }
    // A time-out cuts no wire, so no button takes the fatal look: the right answer's
    // button shows its defused picture instead, so that the player learns the answer.
    Button* marked = timedOut ? getButtonAnswer(GameControlPrefs::getCorrectAnswer()) : getButtonAnswer(actual_answer);
    // Must follow the loop above, which gives all four buttons the same picture, or the marked
    // button would be painted over.
    if (marked) {
      if (Image* image = marked->image()) image->sprite = timedOut ? imageCorrect() : imageShapeIncorrect;
    }
    setText(textLevel, GameControlPrefs::getLevelText());
    for (const char* pos : kPositions) dissableThread(pos);
    setShown(bomb.get(), false);
    setShown(imageSonbra.get(), false);
    setShown(kraspEfect.get(), true);
    if (TextToSpeechOrvel::isSound()) {
      if (Image* burst = kraspEfect.get()) {
        if (auto* sound = burst->GetComponent<engine::AudioSource>()) sound->Play();
      }
    }
    // The explosion stays for 1.6 seconds, and openNextLevel adds one more second before the flow
    // moves on.
    co_await wait(1.6);
    setShown(kraspEfect.get(), false);
    StartSequence(openNextLevel());
    isValidating = false;
    co_return;
  }
  int points = pointsForCut();
  GameControlPrefs::increasePuntuation(points);
  if (Text* rising = textNewPoints.get()) {
    // The points rise a little over the cut wire's own button, which can no longer be
    // pressed, so that they cross no other control; the score takes them where they stop.
    rising->text = std::to_string(points);
    // The rise starts at the answer label of the cut button, or at the points label's own place if
    // that button or label is missing.
    Button* cut = getButtonAnswer(actual_answer);
    Text* answer = cut ? cut->label() : nullptr;
    Vector3 from = answer ? answer->transform().position() : rising->transform().position();
    rising->transform().setPosition({from.x, from.y, 0});
    pointsStopY_ = from.y + pointsRise;
    rising->gameObject().SetActive(true);
  }
  isValidating = false;
  if (TextToSpeechOrvel::isSound()) {
    if (auto* sound = GetComponent<engine::AudioSource>()) sound->Play();
  }
  comprovarSiEstaDesectivada();
}

// Each whole second gone costs pointsPenaltyPerSecond; hundredths are ignored. With the defaults
// and 12 seconds left, 8 have gone: 100 - 4.2 x 8 = 66.4, cut to 66. Bought time can make the
// elapsed time negative and the score exceed 100: 35 seconds left give 163. The result is capped
// at twice the base, 200, and never falls below minPointsSuccess.
int CanvasGame::pointsForCut() const {
  float remaining = minutes * 60 + seconds;
  float elapsed = static_cast<float>(timeSeconds) - remaining;
  float raw = pointsSuccessQuestion - pointsPenaltyPerSecond * elapsed;
  int points = static_cast<int>(raw);
  if (2 * pointsSuccessQuestion < static_cast<float>(points)) points = static_cast<int>(2 * pointsSuccessQuestion);
  if (points < minPointsSuccess) points = minPointsSuccess;
  return points;
}

// If wrong wires remain, releases the pause set by validated so that the clock goes on. Otherwise
// the success is counted before openNextLevel is started, and isGameOver keeps the clock from
// timing out a defused bomb.
void CanvasGame::comprovarSiEstaDesectivada() {
  if (!bombIsDesactivated()) {
    isPause = false;
    return;
  }
  setInteractableButtons(false);
  GameControlPrefs::increaseLevelSuccess();
  isGameOver = true;
  TextToSpeechOrvel::readTraduccion("correct");
  if (TextToSpeechOrvel::isSound()) engine::Audio::play("defuse");
  estaDesactivada = true;
  isPause = true;
  if (Button* right = getButtonAnswer(GameControlPrefs::getCorrectAnswer())) {
    if (Image* image = right->image()) image->sprite = imageCorrect();
  }
  StartSequence(openNextLevel());
}

// Defused means that the three wires other than the key's have disabled buttons; a missing button
// counts as cut. Disabling all buttons also makes this true, so it tells nothing during the start
// delay. A key outside "0" to "3" is never defused.
bool CanvasGame::bombIsDesactivated() const {
  std::string right = GameControlPrefs::getCorrectAnswer();
  if (right != "0" && right != "1" && right != "2" && right != "3") return false;
  for (const char* pos : kPositions) {
    if (right == pos) continue;
    Button* button = getButtonAnswer(pos);
    if (button && button->interactable) return false;
  }
  return true;
}

// Any text other than "0", "1" or "2" gives the last button, including the time-out's "-1", so
// validated keeps the time-out away from this lookup.
Button* CanvasGame::getButtonAnswer(const std::string& pos) const {
  if (pos == "0") return buttonAnswer0.get();
  if (pos == "1") return buttonAnswer1.get();
  if (pos == "2") return buttonAnswer2.get();
  return buttonAnswer3.get();
}

const Sprite& CanvasGame::getImageShape(const std::string& pos) const {
  if (pos == "0") return imageShapeBlue;
  if (pos == "1") return imageShapeYellow;
  if (pos == "2") return imageShapeRed;
  return imageShapeGreen;
}

Image* CanvasGame::getThread(const std::string& pos) const {
  if (pos == "0") return threadBlue.get();
  if (pos == "1") return threadYellow.get();
  if (pos == "2") return threadRed.get();
  return threadGreen.get();
}

void CanvasGame::dissableThread(const std::string& pos) { setShown(getThread(pos), false); }
void CanvasGame::enableThread(const std::string& pos) { setShown(getThread(pos), true); }

// Picks by the key, not by the wire cut last; "1" and any unexpected key give the yellow picture.
const Sprite& CanvasGame::imageCorrect() const {
  std::string right = GameControlPrefs::getCorrectAnswer();
  if (right == "0") return imageCorrectBlue;
  if (right == "2") return imageCorrectRed;
  if (right == "3") return imageCorrectGreen;
  return imageCorrectYellow;
}

Sequence CanvasGame::openNextLevel() {
  co_await wait(1.0);
  if (GameControl* flow = gameControl.get()) flow->nextLevel();
}

// Even steps hide and odd steps show, so the object ends visible. With 3 turns of 0.2 seconds
// there are 6 steps in 1.2 seconds. The reference is read again after each wait, as the object may
// be gone by then.
Sequence CanvasGame::parpadeix(engine::Ref<GameObject> go, int voltes, float temps) {
  for (int i = 0; i < 2 * voltes; ++i) {
    co_await wait(static_cast<double>(temps));
    if (GameObject* object = go.get()) object->SetActive(i % 2 == 1);
  }
}

void CanvasGame::downCoins(int coins) { CoinsHelper::downCoins(this, coins); }

void CanvasGame::buttonClickCut() {
  if (!isTime) return;
  if (!CoinsHelper::haveCoins(priceCut)) {
    Util::showToast(this, Idioma::getText("no_coins2"), kShortageToastSeconds);
    return;
  }
  // Checked before paying, so no coins are taken while a cut is being judged or once no wrong wire
  // is left.
  if (bombIsDesactivated() || isValidating) return;
  downCoins(priceCut);
  std::vector<std::string> candidates;
  for (const char* pos : kPositions) {
    Button* button = getButtonAnswer(pos);
    if (!GameControlPrefs::isCorrectAnswer(pos) && button && button->interactable) candidates.emplace_back(pos);
  }
  if (candidates.empty()) return;
  std::uniform_int_distribution<std::size_t> pick(0, candidates.size() - 1);
  validate(candidates[pick(StringUtil::rnd())]);
}

void CanvasGame::buttonClickMesSegons() {
  // Time added to a bomb that is over would buy nothing.
  if (isBombDecided()) return;
  if (!CoinsHelper::haveCoins(priceMesSegons)) {
    Util::showToast(this, Idioma::getText("no_coins2"), kShortageToastSeconds);
    return;
  }
  downCoins(priceMesSegons);
  // Whole minutes are carried over: 45 seconds become 65, which is 1 minute and 5 seconds more.
  seconds += 20;
  if (seconds > 60) {
    minutes += std::floor(seconds / 60);
    seconds = std::fmod(seconds, 60.0f);
  }
  if (Text* clock = textTime.get()) StartSequence(parpadeix(&clock->gameObject(), 3, 0.2f));
}
