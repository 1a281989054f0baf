#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

enum class LogSeverity { Info, Warning, Error, Exception };

/// The developer log. Every entry is kept for the scripted driver, written to the log file
/// when one is set (as a phone keeps its developer log out of the player's sight), and
/// copied to standard error only when echo is on.
class Debug {
 public:
  /// The size at which the log file is set aside for a fresh one: the file and the one
  /// set aside ("<name>.1") never hold more than about twice this.
  static constexpr std::uintmax_t kLogFileBytes = 256 * 1024;

  static void Log(const std::string& text);
  static void LogWarning(const std::string& text);
  static void LogError(const std::string& text);
  /// An exception entry: the exception's message and the name of its context object.
  static void LogException(const std::string& message, const std::string& context);

  struct Entry {
    LogSeverity severity;
    std::string text;
  };
  static const std::vector<Entry>& entries();
  static void clear();
  /// Copies every entry to standard error too (off unless asked for).
  static void setEcho(bool echo);
  /// Appends every later entry to `file` (its folder is created), a line each; when the
  /// file reaches `maxBytes` it is renamed to "<file>.1", replacing the one before, and a
  /// fresh file begins. An empty path stops writing to a file.
  static void setLogFile(const std::filesystem::path& file, std::uintmax_t maxBytes = kLogFileBytes);

 private:
  static void write(LogSeverity severity, const std::string& text);
};

const char* severityName(LogSeverity severity);

}  // namespace engine
