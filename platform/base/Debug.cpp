#include "platform/base/Debug.h"

#include <cstdio>

namespace engine {
namespace {

struct LogState {
  std::vector<Debug::Entry> entries;
  bool echo = true;
};

LogState& state() {
  static LogState log;
  return log;
}

}  // namespace

const char* severityName(LogSeverity severity) {
  switch (severity) {
    case LogSeverity::Warning: return "warning";
    case LogSeverity::Error: return "error";
    case LogSeverity::Exception: return "exception";
    case LogSeverity::Info: break;
  }
  return "info";
}

void Debug::write(LogSeverity severity, const std::string& text) {
  state().entries.push_back({severity, text});
  if (state().echo) std::fprintf(stderr, "[%s] %s\n", severityName(severity), text.c_str());
}

void Debug::Log(const std::string& text) { write(LogSeverity::Info, text); }
void Debug::LogWarning(const std::string& text) { write(LogSeverity::Warning, text); }
void Debug::LogError(const std::string& text) { write(LogSeverity::Error, text); }

void Debug::LogException(const std::string& message, const std::string& context) {
  write(LogSeverity::Exception, context.empty() ? message : message + " (" + context + ")");
}

const std::vector<Debug::Entry>& Debug::entries() { return state().entries; }
void Debug::clear() { state().entries.clear(); }
void Debug::setEcho(bool echo) { state().echo = echo; }

}  // namespace engine
