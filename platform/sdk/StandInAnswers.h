#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// How the desktop stand-ins of the ad networks and the consent SDK answer: fill or no
/// fill, load and show failures with their error codes, consent required or not, and so
/// on, so that every branch of the game's ad and consent code can be played. The answers
/// come from a settings file (`krasp --sdk FILE`) and from the driver's `sdk KEY VALUE`;
/// each stand-in reads them at the moment it answers.
class StandInAnswers {
 public:
  /// One answer the stand-ins know: its name, its value when nothing set it, the values
  /// it takes (written as the error text gives them) and what it decides.
  struct Key {
    std::string name;
    std::string defaultValue;
    std::string values;
    std::string meaning;
  };

  /// Every key, in the order the README lists them.
  static const std::vector<Key>& keys();
  /// The current value of `key`; throws std::out_of_range for a key that does not exist.
  static const std::string& get(const std::string& key);
  /// Sets `key` to `value`; nothing on success, else the reason it was refused.
  static std::optional<std::string> set(const std::string& key, const std::string& value);
  /// Reads "key = value" lines from `file`; throws std::invalid_argument naming the file
  /// and line of the first unknown key or refused value, or std::runtime_error when the
  /// file cannot be read.
  static void load(const std::filesystem::path& file);
  /// Every key back to its default.
  static void reset();

  /// The stand-ins' delivery time for load results and consent information, in seconds
  /// of real time (the "latency" key).
  static double latency();
};

}  // namespace engine
