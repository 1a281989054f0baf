/*
 * Prepares the settings store for play: `Awake` sets the log switch, then `Start` fills in what a
 * first run lacks. One-time steps are guarded by stored integers, where a missing key reads as 0
 * and counts as not done.
 */
#include "core/App.h"

#include "core/AppParams.h"
#include "core/CoinsHelper.h"
#include "language/Idioma.h"
#include "platform/device/KeyValueStore.h"
#include "services/Util.h"
#include "toolkit/Logs.h"

using engine::KeyValueStore;

void App::Awake() { Logs::isDebug = isDebugOrvel; }

void App::Start() {
  if (!Idioma::isSavedIdioma()) Idioma::saveIdioma();
  if (isFirstTime()) saveFirstTime(1);
  // Has its own key, apart from the first-start flag, so the 350 coins are given once whatever the
  // other flag says.
  if (isFirstCoins()) {
    saveFirstCoins(1);
    CoinsHelper::upCoins(kWelcomeCoins);
  }
  // A damaged settings store was replaced by the values that could still be read.
  if (KeyValueStore::takeDamageNotice()) Util::showToast(this, Idioma::getText("settings_damaged"), kNoticeSeconds);
}

bool App::isFirstTime() { return KeyValueStore::GetInt(AppParams::firtsTime, 0) == 0; }
void App::saveFirstTime(int firtsTime) { KeyValueStore::SetInt(AppParams::firtsTime, firtsTime); }
bool App::isFirstCoins() { return KeyValueStore::GetInt(AppParams::firtsTimeCoins, 0) == 0; }
void App::saveFirstCoins(int firtsCoins) { KeyValueStore::SetInt(AppParams::firtsTimeCoins, firtsCoins); }
