#pragma once

/// The game service's identifiers of this game's leaderboards and achievements
/// (configuration of the game's service account).
class GPSID {
 public:
  static constexpr const char* achievement_1_bomba = "CgkIqOvY2IQaEAIQAQ";
  static constexpr const char* achievement_5_bombas = "CgkIqOvY2IQaEAIQAg";
  static constexpr const char* achievement_10_bombas = "CgkIqOvY2IQaEAIQAw";
  static constexpr const char* achievement_25_bombas = "CgkIqOvY2IQaEAIQBA";
  static constexpr const char* achievement_50_bombas = "CgkIqOvY2IQaEAIQBQ";
  static constexpr const char* achievement_100_bombas = "CgkIqOvY2IQaEAIQBg";
  static constexpr const char* leaderboard_puntos_mximos = "CgkIqOvY2IQaEAIQBw";
  static constexpr const char* leaderboard_10__puntos_mximos = "CgkIqOvY2IQaEAIQCA";
  static constexpr const char* leaderboard_bombas_desactivadas = "CgkIqOvY2IQaEAIQCQ";
  static constexpr const char* leaderboard_puntos_totales = "CgkIqOvY2IQaEAIQCg";
  static constexpr const char* leaderboard_modo_2_minutos__puntos_mximos = "CgkIqOvY2IQaEAIQCw";
  static constexpr const char* leaderboard_modo_10_bombas__puntos_mximos = "CgkIqOvY2IQaEAIQDA";
  static constexpr const char* leaderboard_modo_krasp__puntos_mximos = "CgkIqOvY2IQaEAIQDQ";
  static constexpr const char* leaderboard_modo_final__puntos_mximos = "CgkIqOvY2IQaEAIQDg";
};
