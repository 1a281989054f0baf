/*
 * Closes a run: `Start` shows the bombs defused and the score, posts the result and pays the
 * coins, and the button handlers then leave the scene, open the boards or share. The figures come
 * from `GameControlPrefs`, and sharing reuses the label texts `Start` has set.
 */
#include "core/CanvasFinish.h"

#include <cstdint>
#include <string>

#include "core/CanvasGame.h"
#include "core/CoinsHelper.h"
#include "core/GameControl.h"
#include "core/GameControlPrefs.h"
#include "core/SceneManagerOrvel.h"
#include "language/Idioma.h"
#include "language/TextToSpeechOrvel.h"
#include "platform/device/Application.h"
#include "platform/media/Audio.h"
#include "services/PlayGames.h"
#include "services/Util.h"
#include "toolkit/Utf8.h"

// Pays the smaller of 15 coins a bomb and 3 doubled for every three bombs. For 7 bombs that is
// min(105, 3 << 2 = 12) = 12; for 21 it is min(315, 384) = 315; for none it is 0.
int CanvasFinish::coinsFor(int defused) {
  // Past 21 bombs the doubling term only grows, so it is never the smaller one.
  std::int64_t doubling = defused / 3 >= 40 ? INT64_MAX : 3LL << (defused / 3);
  // Multiplied in 64 bits, since the product passes the `int` range from 143,165,577 bombs on; the
  // result is capped below.
  std::int64_t linear = 15LL * defused;
  std::int64_t coins = linear < doubling ? linear : doubling;
  return coins > INT32_MAX ? INT32_MAX : static_cast<int>(coins);
}

void CanvasFinish::Start() {
  int success = GameControlPrefs::getLevelSuccess();
  if (engine::Text* label = textSuccess.get()) label->text = std::to_string(success);
  if (engine::Text* label = textScore.get()) label->text = std::to_string(GameControlPrefs::getScore());
  // A levels run posts its bombs defused, the other modes their score.
  PlayGames::updateLeaderboard(GameControlPrefs::isModeLevels() ? success : GameControlPrefs::getScore());
  int coins = coinsFor(success);
  if (engine::Text* label = textCoins.get()) label->text = "+" + std::to_string(coins);
  // Paid each time the scene starts, with no flag against a second payment.
  CoinsHelper::upCoins(coins);
  if (coins > 0 && TextToSpeechOrvel::isSound()) engine::Audio::play("coins");
  if (GameControlPrefs::isModeLevels()) {
    // The last bomb tells how the attempt ended: defused is a finished level, exploded a
    // failed one.
    bool finished = CanvasGame::estaDesactivada;
    if (engine::Text* line = finished ? textResument.get() : textLevelFailed.get()) {
      line->text = Idioma::getText(finished ? "nivel_completado" : "nivel_fallado");
      line->gameObject().SetActive(true);
    }
  }
}

void CanvasFinish::ButtonNext() {
  GameControl::isGame = true;
  SceneManagerOrvel::openSceneStatic("MainScene");
}

void CanvasFinish::openLeaderBoard() {
  // The board of the run's mode, the one its result was posted to.
  if (auto board = PlayGames::leaderboardOfMode()) PlayGames::showLeaderBoard(*board);
}

void CanvasFinish::openAchivements() { PlayGames::showArchivementsStatic(); }

void CanvasFinish::sharePoints() {
  std::string txt = Idioma::getText("compartir_punts");
  // A missing label leaves its placeholder replaced by nothing.
  txt = Utf8::replaceAll(txt, "#points", textScore ? textScore->text : std::string());
  txt = Utf8::replaceAll(txt, "#nbombs", textSuccess ? textSuccess->text : std::string());
  txt = Utf8::replaceAll(txt, "#appname", engine::Application::productName());
  Util::share(txt);
}
