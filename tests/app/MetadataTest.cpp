// The desktop entry and the software-centre entry: Debian's validators accept them, and the
// entry says what the game really has.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/Shell.h"
#include "tests/support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kDesktopEntry = KRASP_SOURCE_DIR "/app/krasp.desktop";
constexpr const char* kMetainfo = KRASP_BINARY_DIR "/app/io.github.krasp.Krasp.metainfo.xml";

/// The texts of every <element>…</element> in `xml`, in order.
std::vector<std::string> elements(const std::string& xml, const std::string& element) {
  std::vector<std::string> found;
  const std::regex pattern("<" + element + "(\\s[^>]*)?>([^<]*)</" + element + ">");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), pattern); it != std::sregex_iterator(); ++it) {
    found.push_back((*it)[2]);
  }
  return found;
}

using MetadataTest = KraspTest;

TEST_F(MetadataTest, TheDesktopEntryPassesDesktopFileValidate) {
  const auto checked = shell::run("desktop-file-validate " + shell::quoted(kDesktopEntry), true);
  EXPECT_EQ(checked.status, 0) << checked.output;
  EXPECT_EQ(checked.output, "") << "hints and warnings count too";
}

TEST_F(MetadataTest, TheSoftwareCentreEntryPassesAppstreamValidate) {
  const auto checked = shell::run("appstreamcli validate --no-net " + shell::quoted(kMetainfo), true);
  EXPECT_EQ(checked.status, 0) << checked.output;
  // Errors and warnings fail the validation; notes such as a missing content rating do not,
  // but this entry has none.
  EXPECT_FALSE(std::regex_search(checked.output, std::regex(R"((^|\n)\s*[EWI]: )"))) << checked.output;
}

TEST_F(MetadataTest, TheValidatorsRejectABrokenEntry) {
  // The same checks fail on faults, so their passing above means something.
  const fs::path desktop = dataDir() / "krasp.desktop", metainfo = dataDir() / "io.github.krasp.Krasp.metainfo.xml";
  std::string entry = shell::readText(kDesktopEntry);
  entry.replace(entry.find("Type=Application"), 16, "Type=Program");
  std::ofstream(desktop) << entry;
  std::string xml = shell::readText(kMetainfo);
  xml.erase(xml.find("<content_rating"), xml.find("</content_rating>") + 17 - xml.find("<content_rating"));
  std::ofstream(metainfo) << xml;
  const auto entryChecked = shell::run("desktop-file-validate " + shell::quoted(desktop), true);
  EXPECT_NE(entryChecked.status, 0);
  EXPECT_NE(entryChecked.output.find("Program"), std::string::npos) << entryChecked.output;
  const auto checked = shell::run("appstreamcli validate --no-net " + shell::quoted(metainfo), true);
  EXPECT_TRUE(std::regex_search(checked.output, std::regex(R"((^|\n)\s*I: .*content-rating-missing)")))
      << checked.output;
}

TEST_F(MetadataTest, TheEntryNamesTheGamesLanguagesScreenshotsAndLauncher) {
  const std::string xml = shell::readText(kMetainfo);
  // The languages are the columns of the translation table.
  const std::string table = shell::readText(KRASP_SOURCE_DIR "/assets/string.tsv");
  std::vector<std::string> columns;
  std::string header = table.substr(0, table.find('\n'));
  for (std::size_t start = 0; start <= header.size();) {
    const auto tab = std::min(header.find('\t', start), header.size());
    columns.push_back(header.substr(start, tab - start));
    start = tab + 1;
  }
  ASSERT_EQ(columns.front(), "tag");
  const auto langs = elements(xml, "lang");
  EXPECT_EQ(std::set<std::string>(langs.begin(), langs.end()),
            std::set<std::string>(columns.begin() + 1, columns.end()));
  EXPECT_EQ(langs.size(), 14u);

  // The screenshots are the README's, published from docs/screenshots.
  const std::string readme = shell::readText(KRASP_SOURCE_DIR "/README.md");
  const auto images = elements(xml, "image");
  ASSERT_EQ(images.size(), 3u);
  for (const auto& url : images) {
    EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    const std::string name = url.substr(url.rfind('/') + 1);
    EXPECT_TRUE(fs::is_regular_file(fs::path(KRASP_SOURCE_DIR) / "docs/screenshots" / name)) << url;
    EXPECT_NE(readme.find("(docs/screenshots/" + name + ")"), std::string::npos) << name << " is not in the README";
  }

  // The launcher is the installed desktop entry, which starts the binary the entry provides.
  const auto launchables = elements(xml, "launchable");
  ASSERT_EQ(launchables.size(), 1u);
  EXPECT_EQ(launchables.front(), fs::path(kDesktopEntry).filename().string());
  EXPECT_EQ(elements(xml, "binary"), std::vector<std::string>{"krasp"});
  EXPECT_NE(shell::readText(kDesktopEntry).find("\nExec=krasp\n"), std::string::npos);
  EXPECT_EQ(elements(xml, "id"), std::vector<std::string>{"io.github.krasp.Krasp"});
}

}  // namespace
