#pragma once

/// Which platform the game runs on, so that links, ads, sharing and speech can pick their
/// platform variant.
class Platform {
 public:
  static bool isAndroid();
  /// The iPhone player, the macOS player, or the editor on macOS.
  static bool isIPhone();
  static bool isOSEditor();
  static bool isWINEditor();
};
