#pragma once

#include <string>

/// Static configuration set once at load: the app's identity, the ad networks' ids, the
/// settings keys of the one-time flags and the ad pauses. The ids assigned by outside
/// services come from the configuration file (`Configuration::load` sets them); the rest
/// is the game's own.
class AppParams {
 public:
  static inline const std::string appPackage = "com.orvel.krasp";
  // Ids assigned by the ad networks, from the configuration file; empty until it is read.
  static inline std::string admobAndroidIdentifier;
  static inline std::string admobIphoneIdentifier;
  static inline std::string admobAndroidSmallid;
  static inline std::string admobIphoneSmallid;
  static inline std::string admobAndroidFullid;
  static inline std::string admobIphoneFullid;
  static inline std::string placementNuboSmallId;
  static inline std::string gameId;
  static inline const std::string deleteDBB = "DELETE_DBB_14";
  static inline const std::string firtsTimeCoins = "firts_time_coins_1";
  static inline const std::string firtsTime = "isFirstTime1";
  static inline const bool isAdaptativaSmallAdmob = false;
  static inline const int SECONDS_AFTER_ADMOB = 80;
  static inline const int SECONDS_AFTER_NUBO = 120;

  /// Takes the configured ids (called by `Configuration::load`).
  static void configure();
};
