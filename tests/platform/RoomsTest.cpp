/*
 * Reads the quoted includes of a source tree and reports those that go against the allowed
 * direction of use. findViolations walks the tree, placeOf turns each path into a key of the table
 * in allowedRooms, and describe turns the findings into failure text. The tests run the check on
 * the real tree, compare the platform's directories with the table, and try the check on a small
 * tree written to a temporary directory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The platform layer is split into rooms, and a room may include only the rooms below it
// (docs/architecture.md draws the same table). Game code may use every room but the
// drawing backends and the shell; the platform never includes game code.

namespace {

namespace fs = std::filesystem;

// The table test looks each platform directory up here as well as in allowedRooms(), so a new room
// needs an entry in both.
const std::vector<std::string> kRooms = {"base", "device", "engine", "ui", "media", "net", "sdk", "render", "shell"};

/// Which platform rooms each place may include (its own room always allowed).
const std::map<std::string, std::set<std::string>>& allowedRooms() {
  // Keys are the strings placeOf() returns, values are bare room names. Rooms beside each other
  // stay apart: ui, media and net may not include one another.
  static const std::map<std::string, std::set<std::string>> allowed = {
      {"platform/base", {}},
      {"platform/device", {"base"}},
      {"platform/engine", {"base", "device"}},
      {"platform/ui", {"base", "device", "engine"}},
      {"platform/media", {"base", "device", "engine"}},
      {"platform/net", {"base", "device", "engine"}},
      {"platform/sdk", {"base", "device", "engine", "ui"}},
      {"platform/render", {"base", "device", "engine", "ui", "media"}},
      {"platform/shell", {"base", "device", "engine", "ui", "media", "net", "sdk", "render"}},
      {"game", {"base", "device", "engine", "ui", "media", "net", "sdk"}},
  };
  return allowed;
}

// A top-level folder that is not listed here gets no place, so its files are skipped and platform
// includes of it go unreported.
const std::set<std::string> kGameFolders = {"core",     "questions", "language", "services", "promotion",
                                            "ads",      "toolkit",   "scenes"};

/// The place a source file belongs to ("platform/ui", "game"), or "" for files the rule
/// does not cover (the program, tests, tools, benchmarks).
std::string placeOf(const fs::path& relative) {
  // One or two leading components decide: "core/Round.cpp" gives "game", "platform/ui/Button.h"
  // gives "platform/ui". A file lying directly in platform gives its own name as the room, which
  // the table then does not know.
  auto part = relative.begin();
  if (part == relative.end()) return "";
  std::string top = part->string();
  if (kGameFolders.count(top)) return "game";
  if (top != "platform") return "";
  ++part;
  if (part == relative.end()) return "";
  return "platform/" + part->string();
}

struct Violation {
  std::string file;
  int line;
  std::string include;
  std::string why;
};

/// Every include in the tree below `root` that breaks the direction of use.
std::vector<Violation> findViolations(const fs::path& root) {
  // Anchored at the line start, so an include behind // does not match, and neither do angle
  // brackets. The backslash before the last quote keeps the bracket and the quote apart, as that
  // pair would end the raw string early.
  static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<Violation> found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    auto extension = entry.path().extension();
    if (extension != ".h" && extension != ".cpp") continue;
    fs::path relative = fs::relative(entry.path(), root);
    std::string place = placeOf(relative);
    if (place.empty()) continue;
    bool inPlatform = place.rfind("platform/", 0) == 0;
    // This must come before the includes are read: at() further down throws for a place that the
    // table does not hold.
    if (inPlatform && !allowedRooms().count(place)) {
      found.push_back({relative.string(), 0, "", "the platform has no room \"" + place + "\""});
      continue;
    }
    std::ifstream in(entry.path());
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
      ++number;
      std::smatch match;
      if (!std::regex_search(text, match, include)) continue;
      std::string target = match[1];
      fs::path targetPath(target);
      std::string top = targetPath.begin()->string();
      if (top == "platform") {
        std::string room = std::next(targetPath.begin())->string();
        // The table leaves out a place's own room, so that case is tested separately. For
        // platform/engine including "platform/ui/Button.h" the room is "ui", which is neither its
        // own nor in {base, device}, and is reported.
        bool own = place == "platform/" + room;
        if (!own && !allowedRooms().at(place).count(room)) {
          found.push_back({relative.string(), number, target, place + " may not include the room " + room});
        }
      } else if (inPlatform && kGameFolders.count(top)) {
        found.push_back({relative.string(), number, target, "the platform may not include game code"});
      }
    }
  }
  return found;
}

std::string describe(const std::vector<Violation>& violations) {
  std::ostringstream text;
  for (const auto& v : violations) text << v.file << ":" << v.line << " includes \"" << v.include << "\": " << v.why << "\n";
  return text.str();
}

void write(const fs::path& file, const std::string& text) {
  // An output stream does not create directories. The temporary stream closes at the end of its
  // statement, so the text is on disk before the tree is read.
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

}  // namespace

TEST(RoomsTest, TheTreeFollowsTheDirectionOfUse) {
  auto violations = findViolations(KRASP_SOURCE_DIR);
  EXPECT_TRUE(violations.empty()) << describe(violations);
}

TEST(RoomsTest, EveryPlatformRoomIsInTheTable) {
  for (const auto& entry : fs::directory_iterator(fs::path(KRASP_SOURCE_DIR) / "platform")) {
    if (!entry.is_directory()) continue;
    std::string room = entry.path().filename().string();
    EXPECT_TRUE(allowedRooms().count("platform/" + room)) << "room " << room << " has no line in the table";
    EXPECT_NE(std::find(kRooms.begin(), kRooms.end(), room), kRooms.end()) << room;
  }
}

TEST(RoomsTest, AnIncludeFromAHigherRoomOrFromGameCodeIsReported) {
  fs::path root = fs::path(testing::TempDir()) / "rooms-check";
  // Files left by an interrupted run would add violations of their own.
  fs::remove_all(root);
  write(root / "platform/engine/Good.cpp", "#include \"platform/base/Debug.h\"\n#include \"platform/engine/Good.h\"\n");
  write(root / "platform/engine/Wrong.cpp", "// an engine file reaching up\n#include \"platform/ui/Button.h\"\n");
  write(root / "platform/ui/Reaching.h", "#include \"core/GameControl.h\"\n");
  write(root / "core/Round.cpp", "#include \"platform/ui/Button.h\"\n#include \"platform/render/Renderer.h\"\n");
  write(root / "tests/Anything.cpp", "#include \"platform/shell/Driver.h\"\n");

  auto violations = findViolations(root);
  std::set<std::string> reported;
  for (const auto& v : violations) reported.insert(v.file + ":" + std::to_string(v.line));
  EXPECT_EQ(reported, (std::set<std::string>{"platform/engine/Wrong.cpp:2", "platform/ui/Reaching.h:1", "core/Round.cpp:2"}))
      << describe(violations);
  fs::remove_all(root);
}
