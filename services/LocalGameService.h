#pragma once

#include <string>

/// What the desktop's local game service needs from the game, as a phone's game service
/// gets it from the game's console: the boards and achievements it lists, their names and
/// the words of its screens in the interface language, and whether sign-in is to fail
/// (the configuration setting "localGameServiceSignIn" = "succeed" or "fail").
class LocalGameService {
 public:
  static constexpr const char* kSignInSetting = "localGameServiceSignIn";

  /// Gives the current desktop service the game's catalogue and the sign-in setting
  /// (called by `Configuration::load`); another kind of service is left alone.
  static void configure();
  /// The translation of the console text `key` (a board's or achievement's id, or a
  /// screen word), or "" when the game has none.
  static std::string text(const std::string& key);
};
