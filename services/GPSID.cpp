/*
 * Copies the game service's identifiers out of the configuration into static strings, one key per
 * field, with each key spelled like its field.
 */
#include "services/GPSID.h"

#include "core/Configuration.h"

// LocalGameService::configure hands these strings on to the desktop service, so this has to run
// first, or the catalogue is given empty ids.
void GPSID::configure() {
  achievement_1_bomba = Configuration::get("achievement_1_bomba");
  achievement_5_bombas = Configuration::get("achievement_5_bombas");
  achievement_10_bombas = Configuration::get("achievement_10_bombas");
  achievement_25_bombas = Configuration::get("achievement_25_bombas");
  achievement_50_bombas = Configuration::get("achievement_50_bombas");
  achievement_100_bombas = Configuration::get("achievement_100_bombas");
  // The first three boards are the ones PlayGames::leaderboardOfMode picks from.
  leaderboard_puntos_mximos = Configuration::get("leaderboard_puntos_mximos");
  leaderboard_10__puntos_mximos = Configuration::get("leaderboard_10__puntos_mximos");
  leaderboard_bombas_desactivadas = Configuration::get("leaderboard_bombas_desactivadas");
  leaderboard_puntos_totales = Configuration::get("leaderboard_puntos_totales");
  leaderboard_modo_2_minutos__puntos_mximos = Configuration::get("leaderboard_modo_2_minutos__puntos_mximos");
  leaderboard_modo_10_bombas__puntos_mximos = Configuration::get("leaderboard_modo_10_bombas__puntos_mximos");
  leaderboard_modo_krasp__puntos_mximos = Configuration::get("leaderboard_modo_krasp__puntos_mximos");
  leaderboard_modo_final__puntos_mximos = Configuration::get("leaderboard_modo_final__puntos_mximos");
}
