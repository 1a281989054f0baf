#pragma once

#include <string>

/// The game service's identifiers of this game's leaderboards and achievements
/// (configuration of the game's service account, read from the configuration file by
/// `Configuration::load`; empty until then).
class GPSID {
 public:
  static inline std::string achievement_1_bomba;
  static inline std::string achievement_5_bombas;
  static inline std::string achievement_10_bombas;
  static inline std::string achievement_25_bombas;
  static inline std::string achievement_50_bombas;
  static inline std::string achievement_100_bombas;
  static inline std::string leaderboard_puntos_mximos;
  static inline std::string leaderboard_10__puntos_mximos;
  static inline std::string leaderboard_bombas_desactivadas;
  static inline std::string leaderboard_puntos_totales;
  static inline std::string leaderboard_modo_2_minutos__puntos_mximos;
  static inline std::string leaderboard_modo_10_bombas__puntos_mximos;
  static inline std::string leaderboard_modo_krasp__puntos_mximos;
  static inline std::string leaderboard_modo_final__puntos_mximos;

  /// Takes the configured identifiers (called by `Configuration::load`).
  static void configure();
};
