#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

/// One outward action of the game: opening a URL, speech, a sound, a call into a phone SDK.
struct OutboxEntry {
  std::string action;
  std::vector<std::string> args;

  /// The action and its arguments separated by tabs, line breaks written as "\n".
  std::string toLine() const;
};

/// Records every outward action so that tests and the scripted driver can see it.
class Outbox {
 public:
  static void record(std::string action, std::vector<std::string> args = {});
  static const std::vector<OutboxEntry>& entries();
  /// Entries whose action equals `action`, in order.
  static std::vector<OutboxEntry> find(const std::string& action);
  static void clear();
};

}  // namespace engine
