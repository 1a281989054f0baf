#pragma once

#include <string>
#include <vector>

namespace engine {

/// A settings file of the game's own: lines of "name = value", blank lines and lines
/// starting with "#" ignored, white space around names and values trimmed. The question
/// packs' key settings and the game's configuration are written in it.
class SettingsFile {
 public:
  struct Entry {
    std::string name;
    std::string value;
    int line = 0;  ///< 1-based line of the file
  };

  /// The entries of `text` in file order. A line without "=" or with an empty or badly
  /// formed name (letters, digits, "_", "." and "-" only) throws std::invalid_argument
  /// whose text starts with "<origin>:<line>: ".
  static std::vector<Entry> parse(const std::string& text, const std::string& origin);
};

}  // namespace engine
