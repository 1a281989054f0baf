// The manual page krasp(6) against the game it describes: its options are those of --help,
// which the command line really takes, and its driver commands are the driver's.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/HeadlessBackend.h"
#include "platform/shell/CommandLine.h"
#include "platform/shell/Driver.h"
#include "platform/shell/GameLoop.h"
#include "tests/support/Shell.h"
#include "tests/support/TestEnvironment.h"

namespace {

using engine::CommandLine;
constexpr const char* kManual = KRASP_BINARY_DIR "/app/krasp.6";

/// One tagged paragraph (.TP) of the page: its first word in bold and the tag as printed.
struct Tag {
  std::string lead;
  std::string printed;
};

/// The printed form of troff text: escapes for characters resolved, font changes dropped.
std::string printed(const std::string& troff) {
  static const std::map<std::string, std::string> escapes{{"\\-", "-"}, {"\\fB", ""}, {"\\fI", ""}, {"\\fR", ""},
                                                          {"\\fP", ""}, {"\\%", ""},  {"\\&", ""},  {"\\(rs", "\\"}};
  std::string out;
  for (std::size_t i = 0; i < troff.size();) {
    bool replaced = false;
    for (const auto& [escape, text] : escapes) {
      if (troff.compare(i, escape.size(), escape) == 0) {
        out += text;
        i += escape.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += troff[i++];
  }
  return out;
}

/// The arguments of a macro line, split at spaces outside double quotes.
std::vector<std::string> macroArguments(const std::string& line) {
  std::vector<std::string> args;
  std::string current;
  bool inQuotes = false, started = false;
  for (char c : line.substr(line.find(' ') == std::string::npos ? line.size() : line.find(' '))) {
    if (c == '"') {
      inQuotes = !inQuotes;
      started = true;
    } else if (c == ' ' && !inQuotes) {
      if (started) args.push_back(current);
      current.clear();
      started = false;
    } else {
      current += c;
      started = true;
    }
  }
  if (started) args.push_back(current);
  return args;
}

/// The tags of the paragraphs of one section, read from the page's source. A font macro
/// of one letter (.B) prints its arguments with spaces between them, one of two letters
/// (.BI, .BR) alternates fonts without spaces.
std::vector<Tag> tagsOf(const std::string& source, const std::string& section) {
  std::vector<Tag> tags;
  std::string current;
  bool tagNext = false;
  for (const auto& line : shell::lines(source)) {
    if (line.rfind(".SH ", 0) == 0) {
      current.clear();
      for (const auto& word : macroArguments(line)) current += (current.empty() ? "" : " ") + word;
      continue;
    }
    if (current != section) continue;
    if (line == ".TP") {
      tagNext = true;
      continue;
    }
    if (!tagNext) continue;
    tagNext = false;
    const std::string macro = line.substr(0, line.find(' '));
    const auto args = macroArguments(line);
    if (args.empty()) continue;
    Tag tag{printed(args[0]), ""};
    for (std::size_t i = 0; i < args.size(); ++i) {
      tag.printed += (i > 0 && macro.size() == 2 ? " " : "") + printed(args[i]);
    }
    tags.push_back(tag);
  }
  return tags;
}

/// "--help, -h" gives "--help" and "-h"; "--seed N" stays whole.
void addOptions(const std::string& text, std::set<std::string>& options) {
  std::size_t start = 0;
  while (start < text.size()) {
    auto comma = text.find(", ", start);
    options.insert(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    start = comma == std::string::npos ? text.size() : comma + 2;
  }
}

/// The options --help lists: its lines starting with a dash, up to the two spaces before
/// the explanation.
std::set<std::string> optionsOfHelp() {
  std::set<std::string> options;
  for (const auto& line : shell::lines(CommandLine::usage())) {
    const auto start = line.find_first_not_of(' ');
    if (start == std::string::npos || line[start] != '-') continue;
    addOptions(line.substr(start, line.find("  ", start) - start), options);
  }
  return options;
}

std::set<std::string> optionsOfManual() {
  std::set<std::string> options;
  for (const auto& tag : tagsOf(shell::readText(kManual), "OPTIONS")) addOptions(tag.printed, options);
  return options;
}

TEST(ManualPageTest, FormatsWithoutWarnings) {
  const auto formatted = shell::run("groff -man -ww -z " + shell::quoted(kManual), true);
  EXPECT_EQ(formatted.status, 0) << formatted.output;
  EXPECT_EQ(formatted.output, "");
  const auto text = shell::run("groff -man -Tutf8 " + shell::quoted(kManual)).output;
  EXPECT_NE(text.find("krasp - defuse bombs by answering questions against the clock"), std::string::npos) << text;
}

TEST(ManualPageTest, ListsTheOptionsOfHelp) {
  const auto help = optionsOfHelp();
  ASSERT_GE(help.size(), 12u) << CommandLine::usage();
  EXPECT_EQ(optionsOfManual(), help);
}

TEST(ManualPageTest, EveryOptionOfHelpIsOneTheGameTakes) {
  // A value the parser takes for each kind of argument the help names.
  const std::map<std::string, std::string> samples{{"DIR", "/tmp/krasp"}, {"CODE", "ca"},
                                                   {"NAME", "android"},   {"N", "12"},
                                                   {"WxH", "640x480"},    {"FILE", "/tmp/krasp.conf"},
                                                   {"TIME", "2027-01-01T00:00:00Z"}, {"KIND", "software"}};
  for (const auto& option : optionsOfHelp()) {
    std::vector<std::string> args{option.substr(0, option.find(' '))};
    if (const auto space = option.find(' '); space != std::string::npos) {
      const auto sample = samples.find(option.substr(space + 1));
      ASSERT_NE(sample, samples.end()) << "no sample value for " << option;
      args.push_back(sample->second);
    }
    const auto line = CommandLine::parse(args);
    EXPECT_FALSE(line.error) << option << ": " << line.error.value_or("");
  }
}

class ManualDriverTest : public KraspTest {
 protected:
  void SetUp() override {
    KraspTest::SetUp();
    engine::SceneManager::registerScene("Empty", [](engine::Scene& scene) { scene.createRoot("Root"); });
    engine::Engine::start("Empty");
  }
  engine::HeadlessBackend backend_;
};

TEST_F(ManualDriverTest, NamesOnlyCommandsTheDriverHas) {
  const auto tags = tagsOf(shell::readText(kManual), "DRIVER COMMANDS");
  ASSERT_GE(tags.size(), 20u);
  engine::GameLoop loop(backend_);
  engine::Driver driver(loop, &backend_);
  for (const auto& tag : tags) {
    const auto answer = driver.execute(tag.lead);
    ASSERT_FALSE(answer.empty()) << tag.lead;
    EXPECT_NE(answer.front().rfind("error: unknown command", 0), 0u) << tag.lead << ": " << answer.front();
  }
}

TEST(VersionTest, TheGamePrintsTheProjectsVersion) {
  const auto printed = shell::run(shell::quoted(KRASP_BINARY_DIR "/krasp") + " --version");
  EXPECT_EQ(printed.status, 0);
  EXPECT_EQ(printed.output, std::string("Krasp ") + KRASP_PROJECT_VERSION + "\n");
  EXPECT_NE(shell::readText(kManual).find(std::string("\"Krasp ") + KRASP_PROJECT_VERSION + "\""), std::string::npos);
}

}  // namespace
