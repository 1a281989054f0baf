#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestEnvironment.h"
#include "toolkit/Utf8.h"

namespace {

namespace fs = std::filesystem;

// Which source texts name a translation tag. An argument counts by the string literals at
// its top level ("tag", cond ? "a" : "b"); a tag built at run time cannot be checked here.
// When code starts showing tags through a new form, add it to this list.
//
//   getText("tag"), getTextUp("tag"), readTraduccion("tag")    argument 1
//   translated(text, "tag"[, upperCase])                       argument 2 (scene kit)
//   translatedLabel(parent, name, place, "tag", ...)           argument 4 (scene kit)
//   modeButton(menu, name, y, "tag", "descriptionTag", ...)    arguments 4 and 5 (main menu)
//   tagName = "tag"                                            TextScript field, also .tagName = "tag"
//   tagsName = {"a", "b"}, tagsName{...}                       TextScriptNew field, every literal
//   tagsName.push_back("a"), tagsName.emplace_back("a")        TextScriptNew field
//
// Comments are ignored. The tests, benchmarks and build folders are not scanned.
struct CallForm {
  const char* function;
  std::vector<std::size_t> tagArguments;  // from 0
};
const std::vector<CallForm> kCallForms = {{"getText", {0}},    {"getTextUp", {0}},       {"readTraduccion", {0}},
                                          {"translated", {1}}, {"translatedLabel", {3}}, {"modeButton", {3, 4}}};

// Tags the game's code names itself (some through variables the scan cannot follow).
const std::vector<std::string> kTagsNamedByCode = {
    "share",  "rate_now",      "send_bug",       "my_apps",         "about",            "choose_language",
    "OK",     "download",      "no_thanks",      "later",           "close",            "new_free_game",
    "msg_publicitat", "compartir_punts", "nivel_completado", "level", "10_bombs", "correct",
    "incorrect", "time", "no_coins2",
    // The local game service's console (services/LocalGameService.cpp).
    "ach_1_bomba", "ach_5_bombas", "ach_10_bombas", "ach_25_bombas", "ach_50_bombas", "ach_100_bombas",
    "board_puntos_mximos", "board_10_puntos_mximos", "board_bombas_desactivadas", "leaderboards", "achievements",
    "close", "unlocked", "locked", "no_scores", "best", "latest_scores"};

const std::vector<std::string> kLanguages = {"en", "es", "ca", "fr", "de", "it", "pt",
                                             "nl", "hu", "ru", "ro", "pl", "th", "no"};

const std::map<std::string, std::vector<std::string>> kPlaceholders = {
    {"compartir_punts", {"#points", "#nbombs", "#appname"}}, {"msg_publicitat", {"#appname"}},
    {"best_score", {"#points"}}};

const std::set<std::string> kSkippedFolders = {"tests", "bench", "content", "assets", "cmake"};

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The index just past the string or character literal whose opening quote is at `at`.
std::size_t skipLiteral(const std::string& code, std::size_t at) {
  const char quote = code[at];
  for (std::size_t i = at + 1; i < code.size(); ++i) {
    if (code[i] == '\\') {
      ++i;
    } else if (code[i] == quote || code[i] == '\n') {
      return i + 1;
    }
  }
  return code.size();
}

/// The code with its comments blanked out (literals kept, so "//" inside one survives).
std::string withoutComments(const std::string& code) {
  std::string out = code;
  std::size_t i = 0;
  while (i < code.size()) {
    if (code[i] == '"' || code[i] == '\'') {
      i = skipLiteral(code, i);
    } else if (code.compare(i, 2, "//") == 0) {
      while (i < code.size() && code[i] != '\n') out[i++] = ' ';
    } else if (code.compare(i, 2, "/*") == 0) {
      const std::size_t end = code.find("*/", i + 2);
      const std::size_t stop = end == std::string::npos ? code.size() : end + 2;
      for (; i < stop; ++i) {
        if (out[i] != '\n') out[i] = ' ';
      }
    } else {
      ++i;
    }
  }
  return out;
}

/// The code with the insides of its literals blanked, so that searches see code only.
std::string withoutLiteralText(const std::string& code) {
  std::string out = code;
  for (std::size_t i = 0; i < code.size(); ++i) {
    if (code[i] != '"' && code[i] != '\'') continue;
    const std::size_t end = skipLiteral(code, i);
    for (std::size_t k = i + 1; k + 1 < end; ++k) out[k] = '_';
    i = end - 1;
  }
  return out;
}

/// The string literals at the top level of one argument; adjacent literals are joined.
std::vector<std::string> literalsIn(const std::string& argument) {
  std::vector<std::string> values;
  int depth = 0;
  bool joinNext = false;
  for (std::size_t i = 0; i < argument.size(); ++i) {
    const char c = argument[i];
    if (c == '\'') {
      i = skipLiteral(argument, i) - 1;
    } else if (c == '"') {
      const std::size_t end = skipLiteral(argument, i);
      std::string value;
      for (std::size_t k = i + 1; k + 1 < end; ++k) {
        if (argument[k] != '\\') {
          value += argument[k];
          continue;
        }
        const char escaped = argument[++k];
        value += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
      }
      if (depth == 0) {
        if (joinNext) {
          values.back() += value;
        } else {
          values.push_back(value);
        }
        joinNext = true;
      }
      i = end - 1;
      continue;
    } else if (c == '(' || c == '{' || c == '[') {
      ++depth;
    } else if (c == ')' || c == '}' || c == ']') {
      --depth;
    }
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') joinNext = false;
  }
  return values;
}

/// The top-level pieces between `open` (an opening bracket) and its match, split at commas.
std::vector<std::string> bracketedItems(const std::string& code, std::size_t open) {
  std::vector<std::string> items;
  std::string current;
  int depth = 0;
  for (std::size_t i = open; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '"' || c == '\'') {
      const std::size_t end = skipLiteral(code, i);
      current += code.substr(i, end - i);
      i = end - 1;
      continue;
    }
    if (c == '(' || c == '{' || c == '[') {
      if (depth++ == 0) continue;
    } else if (c == ')' || c == '}' || c == ']') {
      if (--depth == 0) {
        items.push_back(current);
        return items;
      }
    } else if (c == ',' && depth == 1) {
      items.push_back(current);
      current.clear();
      continue;
    }
    current += c;
  }
  return items;
}

/// Every tag the code names in one of the recognised forms.
std::set<std::string> tagsInCode(const std::string& source) {
  const std::string code = withoutComments(source);
  std::set<std::string> tags;
  // `keyword` is a quick test that spares the regular expression in most files.
  const std::string shape = withoutLiteralText(code);
  auto each = [&shape](const std::string& keyword, const std::string& pattern,
                       const std::function<void(std::size_t)>& found) {
    if (shape.find(keyword) == std::string::npos) return;
    const std::regex expression(pattern);
    for (auto it = std::sregex_iterator(shape.begin(), shape.end(), expression); it != std::sregex_iterator(); ++it) {
      found(static_cast<std::size_t>(it->position(0) + it->length(0)) - 1);
    }
  };
  auto addLiterals = [&tags](const std::string& argument) {
    for (auto& tag : literalsIn(argument)) tags.insert(std::move(tag));
  };
  for (const CallForm& form : kCallForms) {
    each(form.function, std::string("\\b") + form.function + "\\s*\\(", [&](std::size_t open) {
      const auto arguments = bracketedItems(code, open);
      for (std::size_t index : form.tagArguments) {
        if (index < arguments.size()) addLiterals(arguments[index]);
      }
    });
  }
  each("tagName", R"(\btagName\s*=(?!=))", [&](std::size_t equals) {
    const std::size_t end = shape.find_first_of(";,)}", equals);
    addLiterals(code.substr(equals + 1, end == std::string::npos ? std::string::npos : end - equals - 1));
  });
  each("tagsName", R"(\btagsName\s*(=\s*)?\{)", [&](std::size_t open) {
    for (const auto& item : bracketedItems(code, open)) addLiterals(item);
  });
  each("tagsName", R"(\btagsName\s*\.\s*(push_back|emplace_back)\s*\()", [&](std::size_t open) {
    const auto arguments = bracketedItems(code, open);
    if (!arguments.empty()) addLiterals(arguments.front());
  });
  return tags;
}

/// Tags used by the game's sources below `root`, with a file that uses each.
std::map<std::string, std::string> tagsInTree(const fs::path& root) {
  std::map<std::string, std::string> tags;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory()) {
      if (it.depth() == 0 && (kSkippedFolders.count(name) || name.rfind("build", 0) == 0)) it.disable_recursion_pending();
      if (!name.empty() && name[0] == '.') it.disable_recursion_pending();
      continue;
    }
    const std::string extension = it->path().extension().string();
    if (extension != ".h" && extension != ".hpp" && extension != ".cpp" && extension != ".cc") continue;
    for (const auto& tag : tagsInCode(readFile(it->path()))) {
      tags.emplace(tag, fs::relative(it->path(), root).string());
    }
  }
  return tags;
}

std::vector<std::string> splitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1) {
    parts.push_back(text.substr(start, at - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

TEST(TranslationScanTest, RecognisesEveryDocumentedForm) {
  const std::string code = R"cpp(
    label.text = Idioma::getText("share");
    title = Idioma::getTextUp( "nivel_completado" ) + Idioma::getText(variable);
    TextToSpeechOrvel::readTraduccion(timedOut ? "time" : "incorrect");
    scenekit::translated(*exit.label(), "exit_title", true);
    scenekit::translatedLabel(panel, "TextMessage", Place::at({0.5f, 0.5f}, {0, 40}, {800, 160}),
                              "exit_message", 42, palette::kText);
    modeButton(menu, "ButtonMode10", -30, "10_bombs", "mode_10_desc", palette::kOrange);
    menu.AddComponent<TextScript>().tagName = "rate_now";
    auto& script = item.AddComponent<TextScript>(); script.tagName="about";
    if (script.tagName == "not_a_tag") return;
    script.tagName = other;
    joined.tagsName = {"level", "", "10_" "bombs"};
    other.tagsName.push_back("no_coins2");
    TextScriptNew made{.tagsName{"correct"}};
    // Idioma::getText("commented_out");
    /* tagName = "also_commented"; */
    log("getText(\"inside_a_string\") // not a comment");
    Idioma::getText(std::string("built") + suffix);
  )cpp";
  const std::set<std::string> expected = {"share",        "nivel_completado", "time",     "incorrect",
                                          "exit_title",   "exit_message",     "10_bombs", "mode_10_desc",
                                          "rate_now",     "about",            "level",    "",
                                          "no_coins2",    "correct"};
  EXPECT_EQ(tagsInCode(code), expected);
}

TEST(TranslationResourceTest, EveryTagInUseHasTextInEveryLanguage) {
  const fs::path resource = fs::path(KRASP_SOURCE_DIR) / "assets" / "string.tsv";
  const std::string text = readFile(resource);
  ASSERT_FALSE(text.empty()) << resource;
  EXPECT_EQ(Utf8::sanitize(text), text) << "the resource is not valid UTF-8";

  std::vector<std::string> lines;
  for (auto& line : splitAt(text, '\n')) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  const std::vector<std::string> header = splitAt(lines.at(0), '\t');
  std::map<std::string, std::size_t> column;
  for (std::size_t i = 1; i < header.size(); ++i) {
    EXPECT_TRUE(column.emplace(header[i], i).second) << "language " << header[i] << " has two columns";
  }
  for (const auto& language : kLanguages) EXPECT_EQ(column.count(language), 1u) << "no column for " << language;
  EXPECT_EQ(column.size(), kLanguages.size()) << "unexpected language columns";

  std::map<std::string, std::vector<std::string>> rows;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (Utf8::isBlank(lines[i])) continue;
    std::vector<std::string> cells = splitAt(lines[i], '\t');
    const std::string tag = Utf8::trim(cells[0]);
    EXPECT_TRUE(rows.emplace(tag, cells).second) << "tag " << tag << " has two lines (line " << i + 1 << ")";
  }

  std::map<std::string, std::string> required = tagsInTree(KRASP_SOURCE_DIR);
  for (const auto& tag : kTagsNamedByCode) required.emplace(tag, "the code's own tags");

  std::vector<std::string> problems;
  for (const auto& [tag, usedIn] : required) {
    if (tag.empty()) continue;  // an empty tag in a TextScriptNew list shows nothing
    auto row = rows.find(tag);
    if (row == rows.end()) {
      problems.push_back("missing tag \"" + tag + "\" (used in " + usedIn + ")");
      continue;
    }
    for (const auto& language : kLanguages) {
      const auto at = column.count(language) ? column.at(language) : 0;
      if (at == 0 || at >= row->second.size() || Utf8::isBlank(row->second[at])) {
        problems.push_back("\"" + tag + "\" has no " + language + " text");
        continue;
      }
      if (auto needed = kPlaceholders.find(tag); needed != kPlaceholders.end()) {
        for (const auto& placeholder : needed->second) {
          if (row->second[at].find(placeholder) == std::string::npos) {
            problems.push_back("\"" + tag + "\" in " + language + " lacks " + placeholder);
          }
        }
      }
    }
  }
  std::string report;
  for (const auto& problem : problems) report += "\n  " + problem;
  EXPECT_TRUE(problems.empty()) << problems.size() << " problems in " << resource << ":" << report;
}

}  // namespace
