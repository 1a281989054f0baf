#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// Packaged resources, found by name in the assets folder.
class Resources {
 public:
  /// The text resource NAME (NAME.tsv, NAME.txt or NAME), or nothing when it is missing.
  static std::optional<std::string> LoadText(const std::string& name);
  /// The picture NAME (pictures/NAME.svg or pictures/NAME.png), empty when missing.
  static std::filesystem::path picturePath(const std::string& name);
  /// The sound NAME (sounds/NAME.wav), empty when missing.
  static std::filesystem::path soundPath(const std::string& name);
  /// The font file NAME (fonts/NAME), empty when missing.
  static std::filesystem::path fontPath(const std::string& name);
};

}  // namespace engine
