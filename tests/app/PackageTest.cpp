// The Debian package, made by CPack from this build tree with the settings scripts/package
// uses for the release tree, unpacked into a temporary root and played there. (This tree is
// configured for /usr/local, so the fallback assets folder built into its binary and the
// folder its manual page names differ from the release package's; the game finds its assets
// next to its own prefix first, which is what is played here.)
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Shell.h"
#include "tests/support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;

/// Package names of a Depends field: "a (>= 1), b | c" gives a, b and c.
std::set<std::string> packageNames(const std::string& field) {
  std::set<std::string> names;
  static const std::regex name(R"(([a-z0-9][a-z0-9+.-]+)(:[a-z0-9]+)?\s*(\([^)]*\))?\s*(,|\||$))");
  for (auto it = std::sregex_iterator(field.begin(), field.end(), name); it != std::sregex_iterator(); ++it) {
    names.insert((*it)[1]);
  }
  return names;
}

/// The packages that own a file ("dpkg -S"), searched by its name below any folder, so that
/// /lib and /usr/lib give the same answer.
std::set<std::string> ownersOf(const std::string& fileName) {
  std::set<std::string> owners;
  for (const auto& line : shell::lines(shell::run("dpkg -S " + shell::quoted("*/" + fileName)).output)) {
    const auto colon = line.find(": ");
    if (colon == std::string::npos) continue;
    std::string list = line.substr(0, colon);
    std::replace(list.begin(), list.end(), ',', ' ');
    std::istringstream words(list);
    std::string owner;
    while (words >> owner) owners.insert(owner.substr(0, owner.find(':')));
  }
  return owners;
}

class PackageTest : public KraspTest {
 protected:
  void SetUp() override {
    KraspTest::SetUp();
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the package is made from an optimised build: packing this sanitizer build would make "
                    "the sanitizer runtimes run-time dependencies of the game";
#endif
    const fs::path out = dataDir() / "package";
    const auto made = shell::run(std::string(KRASP_CPACK) + " --config " +
                                     shell::quoted(KRASP_BINARY_DIR "/CPackConfig.cmake") + " -B " + shell::quoted(out),
                                 true);
    ASSERT_EQ(made.status, 0) << made.output;
    for (const auto& entry : fs::directory_iterator(out)) {
      if (entry.path().extension() == ".deb") packages_.push_back(entry.path());
    }
    ASSERT_EQ(packages_.size(), 1u) << made.output;
    root_ = dataDir() / "root";
    const auto unpacked = shell::run("dpkg -x " + shell::quoted(deb()) + " " + shell::quoted(root_), true);
    ASSERT_EQ(unpacked.status, 0) << unpacked.output;
  }

  const fs::path& deb() const { return packages_.front(); }
  const fs::path& root() const { return root_; }
  fs::path assets() const { return root_ / "usr/share/krasp/assets"; }

  std::string field(const std::string& name) const {
    auto value = shell::run("dpkg-deb -f " + shell::quoted(deb()) + " " + name).output;
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }

  /// Gives the root what the font packages install, as a system with the package's
  /// dependencies has them.
  void addSystemFonts() const { fs::create_directory_symlink("/usr/share/fonts", root_ / "usr/share/fonts"); }

  /// Runs `program` (a command line) with the scripted driver and gives its answers.
  std::vector<std::string> drive(const std::string& program, const std::string& commands) const {
    const fs::path script = dataDir() / "commands.txt";
    std::ofstream(script) << commands;
    const std::string command = "env -u KRASP_ASSETS " + program + " --headless --drive --lang en --data-dir " +
                                shell::quoted(dataDir() / "game") + " < " + shell::quoted(script);
    const auto answered = shell::run(command);
    EXPECT_EQ(answered.status, 0) << command;
    return shell::lines(answered.output);
  }

 private:
  std::vector<fs::path> packages_;
  fs::path root_;
};

TEST_F(PackageTest, InstallsEverythingUnderUsr) {
  const auto contents = shell::lines(shell::run("dpkg-deb -c " + shell::quoted(deb())).output);
  ASSERT_FALSE(contents.empty());
  for (const auto& line : contents) {
    const auto at = line.find(" ./");
    ASSERT_NE(at, std::string::npos) << line;
    const std::string path = line.substr(at + 1);
    EXPECT_TRUE(path == "./" || path.rfind("./usr/", 0) == 0) << path;
  }
  for (const char* file :
       {"usr/bin/krasp", "usr/share/applications/krasp.desktop",
        "usr/share/metainfo/io.github.krasp.Krasp.metainfo.xml", "usr/share/man/man6/krasp.6.gz",
        "usr/share/icons/hicolor/48x48/apps/krasp.png", "usr/share/icons/hicolor/scalable/apps/krasp.svg",
        "usr/share/krasp/assets/string.tsv", "usr/share/krasp/assets/EN.zip"}) {
    EXPECT_TRUE(fs::is_regular_file(root() / file)) << file;
  }
  EXPECT_EQ(field("Package"), "krasp");
  EXPECT_EQ(field("Section"), "games");
}

TEST_F(PackageTest, TheDesktopEntryStartsTheInstalledGameWithItsOwnAssets) {
  addSystemFonts();
  // Mark the installed copy of the strings, so that the answers show which assets were read.
  const fs::path strings = assets() / "string.tsv";
  std::string table = shell::readText(strings);
  const std::string subtitle = "Cut the three wrong wires. Leave the right one!";
  const auto at = table.find(subtitle);
  ASSERT_NE(at, std::string::npos);
  table.replace(at, subtitle.size(), "Packaged subtitle");
  std::ofstream(strings, std::ios::binary | std::ios::trunc) << table;

  // Start the game the way the desktop does: the entry's command, found on the PATH.
  std::smatch exec;
  const std::string entry = shell::readText(root() / "usr/share/applications/krasp.desktop");
  ASSERT_TRUE(std::regex_search(entry, exec, std::regex("\nExec=([^\n]*)\n")));
  const std::string program = "PATH=" + shell::quoted(root() / "usr/bin") + ":\"$PATH\" " + exec[1].str();
  const auto answers = drive(program,
                             "scene\ntext TextSubtitle\nclick ButtonMode10\nwait 1.6\ntext TextQuestion\n"
                             "pref get CORRECT_ANSWER\nquit\n");
  ASSERT_EQ(answers.size(), 7u);
  EXPECT_EQ(answers[0], "MainScene");
  EXPECT_EQ(answers[1], "Packaged subtitle");
  EXPECT_EQ(answers[2], "ok");
  EXPECT_EQ(answers[3], "ok");
  // The question comes from the installed English pack, deciphered: it is one of the source's.
  const std::string question = answers[4];
  EXPECT_FALSE(question.empty());
  EXPECT_FALSE(question.rfind("error:", 0) == 0) << question;
  const std::string sources = shell::readText(KRASP_SOURCE_DIR "/content/questions/en.tsv");
  EXPECT_NE(sources.find("\t" + question + "\t"), std::string::npos) << question;
  EXPECT_TRUE(answers[5] == "0" || answers[5] == "1" || answers[5] == "2" || answers[5] == "3") << answers[5];
  EXPECT_EQ(answers[6], "ok");
}

TEST_F(PackageTest, FontsAreRelativeLinksToTheFontPackagesFiles) {
  // The links are relative, so in this root they reach the fonts only once the fonts are
  // there; then each one reaches a font file that a package the game depends on owns.
  const std::set<std::string> depends = packageNames(field("Depends"));
  std::vector<fs::path> links;
  for (const auto& entry : fs::directory_iterator(assets() / "fonts")) links.push_back(entry.path());
  ASSERT_EQ(links.size(), 4u);
  for (const auto& link : links) {
    ASSERT_TRUE(fs::is_symlink(link)) << link << " is a copy, not a link to the font package's file";
    EXPECT_TRUE(fs::read_symlink(link).is_relative()) << link;
    EXPECT_FALSE(fs::exists(link)) << link << " reaches outside the root";
  }
  addSystemFonts();
  for (const auto& link : links) {
    ASSERT_TRUE(fs::is_regular_file(link)) << link;
    const std::set<std::string> owners = ownersOf(fs::canonical(link).filename().string());
    EXPECT_TRUE(std::any_of(owners.begin(), owners.end(), [&](const std::string& p) { return depends.count(p); }))
        << link << " belongs to none of " << field("Depends");
  }
}

TEST_F(PackageTest, DependsOnThePackageOfEveryLibraryTheGameLinks) {
  const std::string dynamic = shell::run("readelf -d " + shell::quoted(root() / "usr/bin/krasp")).output;
  EXPECT_EQ(dynamic.find("RPATH"), std::string::npos) << "the installed game must not look into the build tree";
  EXPECT_EQ(dynamic.find("RUNPATH"), std::string::npos) << "the installed game must not look into the build tree";
  const std::set<std::string> depends = packageNames(field("Depends"));
  std::vector<std::string> libraries;
  static const std::regex needed(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
  for (auto it = std::sregex_iterator(dynamic.begin(), dynamic.end(), needed); it != std::sregex_iterator(); ++it) {
    libraries.push_back((*it)[1]);
  }
  ASSERT_GE(libraries.size(), 8u) << dynamic;
  for (const auto& library : libraries) {
    const std::set<std::string> owners = ownersOf(library);
    ASSERT_FALSE(owners.empty()) << library << " belongs to no package";
    EXPECT_TRUE(std::any_of(owners.begin(), owners.end(), [&](const std::string& p) { return depends.count(p); }))
        << library << " (package " << *owners.begin() << ") is missing from " << field("Depends");
  }
  // Every package named is a real one: this machine, which runs the game, has it installed.
  for (const auto& name : depends) {
    const auto status = shell::run("dpkg-query -W -f='${Status}' " + name).output;
    EXPECT_EQ(status, "install ok installed") << name;
  }
  // Data the game reads.
  for (const char* data : {"espeak-ng-data", "fonts-dejavu-core", "fonts-tlwg-garuda-ttf"}) {
    EXPECT_TRUE(depends.count(data)) << data << " is missing from " << field("Depends");
  }
}

TEST_F(PackageTest, DependsOnThePackageOfEveryLibraryTheGameLoadsWhenFirstNeeded) {
  // The libraries opened while the game runs are named in a list where they are opened,
  // first the name of the installed library ({"libzip.so.4", ...}), then development links;
  // no link names them, so dpkg-shlibdeps cannot see them.
  const std::set<std::string> depends = packageNames(field("Depends"));
  const std::regex opened(R"re(\{"(lib[^"]+\.so\.[0-9]+)")re");
  std::set<std::string> libraries;
  for (const char* folder : {"platform", "questions", "core", "services", "promotion", "ads", "toolkit", "language"}) {
    const fs::path root = fs::path(KRASP_SOURCE_DIR) / folder;
    if (!fs::exists(root)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (entry.path().extension() != ".cpp") continue;
      const std::string text = shell::readText(entry.path());
      for (auto it = std::sregex_iterator(text.begin(), text.end(), opened); it != std::sregex_iterator(); ++it) {
        libraries.insert((*it)[1]);
      }
    }
  }
  // SDL_mixer, SDL_image, espeak-ng, libzip, libcrypto and libcurl at least.
  ASSERT_GE(libraries.size(), 6u);
  for (const auto& library : libraries) {
    const std::set<std::string> owners = ownersOf(library);
    ASSERT_FALSE(owners.empty()) << library << " belongs to no package";
    EXPECT_TRUE(std::any_of(owners.begin(), owners.end(), [&](const std::string& p) { return depends.count(p); }))
        << library << " (package " << *owners.begin() << ") is missing from " << field("Depends");
  }
}

TEST_F(PackageTest, TheVersionIsTheProjectsEverywhere) {
  const std::string version = KRASP_PROJECT_VERSION;
  EXPECT_EQ(field("Version"), version);
  EXPECT_EQ(shell::run(shell::quoted(root() / "usr/bin/krasp") + " --version").output, "Krasp " + version + "\n");
  const std::string manual = shell::run("zcat " + shell::quoted(root() / "usr/share/man/man6/krasp.6.gz")).output;
  EXPECT_NE(manual.find("\n.TH KRASP 6 \"\" \"Krasp " + version + "\""), std::string::npos);
  EXPECT_NE(deb().filename().string().find("krasp_" + version + "_"), std::string::npos) << deb();
}

TEST_F(PackageTest, ThePackagedEntriesPassTheirValidators) {
  const auto desktop =
      shell::run("desktop-file-validate " + shell::quoted(root() / "usr/share/applications/krasp.desktop"), true);
  EXPECT_EQ(desktop.status, 0) << desktop.output;
  EXPECT_EQ(desktop.output, "");
  // The whole tree as a software centre reads it: the entry, its desktop file and its icon.
  const auto tree = shell::run("appstreamcli validate-tree --no-net " + shell::quoted(root()), true);
  EXPECT_EQ(tree.status, 0) << tree.output;
  EXPECT_FALSE(std::regex_search(tree.output, std::regex(R"((^|\n)\s*[EWI]: )"))) << tree.output;
}

}  // namespace
