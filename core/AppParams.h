#pragma once

#include <string>

/// Static configuration set once at load: the app's identity, the ad networks' ids, the
/// settings keys of the one-time flags and the ad pauses.
class AppParams {
 public:
  static inline const std::string appPackage = "com.orvel.krasp";
  // Ids assigned by the ad networks. These are the networks' public test ids, which serve
  // test ads only; a store build replaces them with the game's own.
  static inline const std::string admobAndroidIdentifier = "ca-app-pub-3940256099942544~3347511713";
  static inline const std::string admobIphoneIdentifier = "ca-app-pub-3940256099942544~1458002511";
  static inline const std::string admobAndroidSmallid = "ca-app-pub-3940256099942544/6300978111";
  static inline const std::string admobIphoneSmallid = "ca-app-pub-3940256099942544/2934735716";
  static inline const std::string admobAndroidFullid = "ca-app-pub-3940256099942544/1033173712";
  static inline const std::string admobIphoneFullid = "ca-app-pub-3940256099942544/4411468910";
  static inline const std::string placementNuboSmallId = "smallBanner";
  static inline const std::string gameId = "4410001";
  static inline const std::string deleteDBB = "DELETE_DBB_14";
  static inline const std::string firtsTimeCoins = "firts_time_coins_1";
  static inline const std::string firtsTime = "isFirstTime1";
  static inline const bool isAdaptativaSmallAdmob = false;
  static inline const int SECONDS_AFTER_ADMOB = 80;
  static inline const int SECONDS_AFTER_NUBO = 120;
};
