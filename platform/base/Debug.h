#pragma once

#include <string>
#include <vector>

namespace engine {

enum class LogSeverity { Info, Warning, Error, Exception };

/// The developer log: every entry goes to standard error with its severity and is kept
/// for the scripted driver.
class Debug {
 public:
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
  /// Stops copying entries to standard error (they are still kept).
  static void setEcho(bool echo);

 private:
  static void write(LogSeverity severity, const std::string& text);
};

const char* severityName(LogSeverity severity);

}  // namespace engine
