/*
 * Equips the desktop game service with what the game knows: the catalogue of ids, a function that
 * names them and the sign-in outcome to simulate. The service is given text as that function; a
 * key is looked up first among the GPSID ids and then among the screen words, and Idioma
 * translates the match.
 */
#include "services/LocalGameService.h"

#include <utility>
#include <vector>

#include "core/Configuration.h"
#include "language/Idioma.h"
#include "platform/base/Debug.h"
#include "platform/sdk/DesktopGameServices.h"
#include "services/GPSID.h"

namespace {

/// The console's texts by key: an id of GPSID or a word of the service's screens.
std::vector<std::pair<const std::string*, const char*>> idTags() {
  // The entries point at the GPSID strings instead of copying them, so a lookup compares the key
  // with the ids now in force.
  return {
      {&GPSID::achievement_1_bomba, "ach_1_bomba"},
      {&GPSID::achievement_5_bombas, "ach_5_bombas"},
      {&GPSID::achievement_10_bombas, "ach_10_bombas"},
      {&GPSID::achievement_25_bombas, "ach_25_bombas"},
      {&GPSID::achievement_50_bombas, "ach_50_bombas"},
      {&GPSID::achievement_100_bombas, "ach_100_bombas"},
      {&GPSID::leaderboard_puntos_mximos, "board_puntos_mximos"},
      {&GPSID::leaderboard_10__puntos_mximos, "board_10_puntos_mximos"},
      {&GPSID::leaderboard_bombas_desactivadas, "board_bombas_desactivadas"},
  };
}

const char* const kScreenWords[] = {"leaderboards", "achievements", "close",        "unlocked",
                                    "locked",       "no_scores",    "best",         "latest_scores"};

}  // namespace

std::string LocalGameService::text(const std::string& key) {
  // Ids are empty until GPSID::configure has run, and an empty key would then match the first
  // entry.
  if (key.empty()) return "";
  for (const auto& [id, tag] : idTags()) {
    if (*id == key) return Idioma::getText(tag);
  }
  for (const char* word : kScreenWords) {
    if (key == word) return Idioma::getText(word);
  }
  return "";
}

void LocalGameService::configure() {
  auto* local = dynamic_cast<engine::DesktopGameServices*>(&engine::GameServices::current());
  if (!local) return;
  local->setCatalogue({{GPSID::leaderboard_puntos_mximos, GPSID::leaderboard_10__puntos_mximos,
                        GPSID::leaderboard_bombas_desactivadas},
                       {GPSID::achievement_1_bomba, GPSID::achievement_5_bombas, GPSID::achievement_10_bombas,
                        GPSID::achievement_25_bombas, GPSID::achievement_50_bombas, GPSID::achievement_100_bombas},
                       &LocalGameService::text});
  const std::string& signIn = Configuration::get(kSignInSetting);
  // A misspelt value such as "Fail" is logged and then acts like "succeed", as only the exact word
  // "fail" makes sign-in fail.
  if (!signIn.empty() && signIn != "succeed" && signIn != "fail") {
    engine::Debug::LogError(std::string("Configuration: ") + kSignInSetting + " is \"succeed\" or \"fail\", not \"" +
                            signIn + "\"");
  }
  local->setSignInFails(signIn == "fail");
}
