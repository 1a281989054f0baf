#pragma once

#include <string>

/// Hands shares to the iOS share sheet through the native functions of the iOS build's
/// share-sheet plug-in.
class GeneralSharingiOSBridge {
 public:
  /// `_TAG_ShareSimpleText(message)`: the share sheet with a text.
  static void ShareSimpleText(const std::string& message);
  /// `_TAG_ShareTextWithImage(imagePath, message)`: the share sheet with a text and the
  /// image file at `imagePath`. No screen of the game uses it.
  static void ShareTextWithImage(const std::string& imagePath, const std::string& message);
};
