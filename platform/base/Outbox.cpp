/*
 * Keeps one list for the whole process of the actions recorded, in order, until clear empties it.
 * toLine turns an entry into a single line of text, escaping the arguments so that a tab or line
 * break inside one cannot pass for a separator.
 */
#include "platform/base/Outbox.h"

namespace engine {
namespace {

std::vector<OutboxEntry>& all() {
  static std::vector<OutboxEntry> entries;
  return entries;
}

std::string escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      // Doubling the backslash keeps a typed backslash followed by n distinct from an escaped line
      // break.
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

std::string OutboxEntry::toLine() const {
  std::string line = action;
  for (const auto& arg : args) line += "\t" + escaped(arg);
  return line;
}

void Outbox::record(std::string action, std::vector<std::string> args) {
  all().push_back({std::move(action), std::move(args)});
}

const std::vector<OutboxEntry>& Outbox::entries() { return all(); }

// The matches are copies, so they outlive a later clear, unlike the list that entries refers to.
std::vector<OutboxEntry> Outbox::find(const std::string& action) {
  std::vector<OutboxEntry> found;
  for (const auto& entry : all()) {
    if (entry.action == action) found.push_back(entry);
  }
  return found;
}

void Outbox::clear() { all().clear(); }

}  // namespace engine
