/*
 * Keeps the log in one state shared by the whole process: the entries in memory, an optional file
 * that rotates by size and an optional copy on standard error. The Log functions all pass through
 * write, which holds the mutex while it stores, appends and echoes an entry. setLogFile changes
 * the file under the same mutex, so a line goes wholly to the old file or to the new one.
 */
#include "platform/base/Debug.h"

#include <cstdio>
#include <mutex>
#include <system_error>

namespace engine {
namespace {

struct LogFile {
  std::filesystem::path path;
  std::FILE* handle = nullptr;
  std::uintmax_t size = 0;
  std::uintmax_t maxBytes = Debug::kLogFileBytes;

  void open() {
    handle = std::fopen(path.c_str(), "a");
    std::error_code error;
    auto existing = std::filesystem::file_size(path, error);
    // Append mode keeps what an earlier run wrote, so counting starts from the existing size, or
    // from 0 when that cannot be read.
    size = error ? 0 : existing;
  }
  void close() {
    if (handle) std::fclose(handle);
    handle = nullptr;
  }
  /// Sets the full file aside and starts a fresh one.
  void rotate() {
    close();
    std::error_code error;
    std::filesystem::path aside = path;
    aside += ".1";
    std::filesystem::rename(path, aside, error);
    // If the file cannot be renamed it is deleted: its lines are given up rather than the size
    // limit.
    if (error) std::filesystem::remove(path, error);
    open();
  }
  void append(const std::string& line) {
    if (!handle) return;
    // An empty file takes a line of any length, since rotating would not make more room. With
    // maxBytes 100 and size 90, a line of 10 bytes still fits and one of 11 rotates first.
    if (size > 0 && size + line.size() > maxBytes) rotate();
    // rotate reopens the file, which can fail and leave no handle.
    if (!handle) return;
    std::fwrite(line.data(), 1, line.size(), handle);
    // Flushing each line keeps it in the file even if the game crashes straight afterwards.
    std::fflush(handle);
    size += line.size();
  }
};

struct LogState {
  std::mutex mutex;
  std::vector<Debug::Entry> entries;
  bool echo = false;
  LogFile file;
};

LogState& state() {
  // Created on first use, so logging also works from the constructors of other static objects.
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
  LogState& log = state();
  std::lock_guard<std::mutex> lock(log.mutex);
  log.entries.push_back({severity, text});
  const std::string line = std::string("[") + severityName(severity) + "] " + text + "\n";
  log.file.append(line);
  if (log.echo) std::fputs(line.c_str(), stderr);
}

void Debug::Log(const std::string& text) { write(LogSeverity::Info, text); }
void Debug::LogWarning(const std::string& text) { write(LogSeverity::Warning, text); }
void Debug::LogError(const std::string& text) { write(LogSeverity::Error, text); }

void Debug::LogException(const std::string& message, const std::string& context) {
  write(LogSeverity::Exception, context.empty() ? message : message + " (" + context + ")");
}

const std::vector<Debug::Entry>& Debug::entries() { return state().entries; }
void Debug::clear() { state().entries.clear(); }

void Debug::setEcho(bool echo) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().echo = echo;
}

void Debug::setLogFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
  LogState& log = state();
  std::lock_guard<std::mutex> lock(log.mutex);
  // The old file is closed before its path is replaced. With an empty path the handle then stays
  // null, which append takes as no file.
  log.file.close();
  log.file.path = file;
  log.file.maxBytes = maxBytes;
  if (file.empty()) return;
  std::error_code error;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  log.file.open();
  // Written straight to standard error because write would lock the mutex already held here.
  if (!log.file.handle) std::fprintf(stderr, "krasp: cannot write the log file %s\n", file.c_str());
}

}  // namespace engine
