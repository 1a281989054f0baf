#pragma once

#include <exception>
#include <list>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
class Object;
}

/// The switchable debug log: every operation writes to the developer log only while
/// `isDebug` is on.
class Logs {
 public:
  /// The debug switch; the start-up component overwrites it with its scene setting.
  static inline bool isDebug = true;

  static void info(const std::string& txt);
  static void debug(const std::string& txt);
  static void warn(const std::string& txt);
  static void error(const std::string& txt);
  static void exception(const std::exception& e, const engine::Object* ob = nullptr);

  /// One information entry listing the items: a dashed line, the count, one item a line.
  template <class T>
  static void logList(const std::list<T>& list) {
    if (!isDebug) return;
    std::ostringstream text;
    text << "-----------------\nCount items: " << list.size() << "\n";
    for (const auto& item : list) text << item << "\n";
    text << "-----------------";
    info(text.str());
  }
  static void logList(const std::vector<std::string>& array) {
    logList(std::list<std::string>(array.begin(), array.end()));
  }
};
