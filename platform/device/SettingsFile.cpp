/*
 * Parses settings text line by line into name and value entries, keeping their order and line
 * numbers. The first malformed line ends the parse with an exception, so a caller gets the full
 * list or none.
 */
#include "platform/device/SettingsFile.h"

#include <sstream>
#include <stdexcept>

namespace engine {
namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  // Blank text must leave here, because substr with npos as its start would throw.
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

bool isNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
         c == '-';
}

}  // namespace

std::vector<SettingsFile::Entry> SettingsFile::parse(const std::string& text, const std::string& origin) {
  std::vector<Entry> entries;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Counted before the skip below, so blank and comment lines keep reported numbers true to the
    // file.
    ++number;
    line = trimmed(line);
    if (line.empty() || line[0] == '#') continue;
    const std::string where = origin + ":" + std::to_string(number) + ": ";
    // Only the first "=" splits: "a = b=c" gives the value "b=c". The value may be empty.
    const auto equals = line.find('=');
    if (equals == std::string::npos) throw std::invalid_argument(where + "expected name = value");
    Entry entry{trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)), number};
    if (entry.name.empty()) throw std::invalid_argument(where + "the setting has no name");
    for (char c : entry.name) {
      if (!isNameCharacter(c)) throw std::invalid_argument(where + "bad setting name \"" + entry.name + "\"");
    }
    // Repeated names are all kept; choosing between them is left to the caller.
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace engine
