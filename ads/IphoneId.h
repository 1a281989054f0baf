#pragma once

#include <string>

/// The iOS store's view of the game: the ad network's application id for the iOS build and
/// the game's numeric id in the iOS app store (ten digits). Both come from the configuration
/// file (`Configuration::load` sets them); empty until it is read.
class IphoneId {
 public:
  /// For the iOS build settings; no code reads it.
  static inline std::string GADApplicationIdentifier;
  static inline std::string gameIdStatic;

  /// On iPhone or macOS, the game's store id when `pakage` is the game's own package
  /// identifier; in every other case `pakage` unchanged.
  static std::string getIphoneId(const std::string& pakage);

  /// Takes the configured values (called by `Configuration::load`).
  static void configure();
};
