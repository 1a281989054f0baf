/*
 * Runs the built game as a child process through the shell, headless and fed with driver commands
 * on standard input, and judges it from outside. One test checks how a start ends for unusable and
 * usable data folders, by exit status, standard error and the files left behind. The other checks
 * at which moment libraries get loaded, by the dynamic loader's own report. Both helpers reuse
 * fixed names in the scratch folder, so each run's result is read back before the next run starts.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "tests/support/Shell.h"
#include "tests/support/TestEnvironment.h"

namespace {

constexpr const char* kGame = KRASP_BINARY_DIR "/krasp";

struct Outcome {
  // Stays -1 when the game did not exit by itself, for instance when a signal killed it, so a
  // crash matches neither the expected 0 nor 1.
  int status = -1;
  std::string errors;
};

/// Runs the game headless with the driver on `script`, in `data`; its exit status and standard error.
Outcome start(const std::filesystem::path& data, const std::string& script, const std::filesystem::path& scratch) {
  const auto errors = scratch / "errors.txt";
  // The script is printf's format: the C++ text "quit\\n" arrives as a backslash and an n, which
  // printf turns into the line end. A script must therefore hold no percent sign or single quote,
  // and the paths no single quote.
  const std::string command = "printf '" + script + "' | '" + std::string(kGame) + "' --headless --drive --data-dir '" +
                              data.string() + "' >/dev/null 2>'" + errors.string() + "'";
  // A pipeline's status is that of its last command, here the game and not printf. It comes in
  // wait() form, so it needs the macros below.
  const int status = std::system(command.c_str());
  Outcome outcome;
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errors);
  outcome.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return outcome;
}

class StartUpTest : public KraspTest {};

TEST_F(StartUpTest, AnUnusableDataFolderStopsTheGameWithOneClearError) {
  const auto file = dataDir() / "a-file";
  std::ofstream(file) << "x";
  struct Case {
    const char* what;
    std::filesystem::path folder;
    const char* reason;
  };
  // Each case fails at another step: the path exists but is no folder, its parent is a file, or
  // the folder exists but takes no new files, even from root.
  const Case cases[] = {
      {"a file", file, "it is not a folder"},
      {"a folder under a file", file / "sub", "it cannot be created"},
      {"a folder of the kernel's", "/proc/self", "cannot write in it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome outcome = start(c.folder, "quit\\n", dataDir());
    EXPECT_EQ(outcome.status, 1);
    // Searching backwards from position 0 tests the prefix only, so more detail may follow the
    // reason.
    EXPECT_EQ(outcome.errors.rfind("krasp: cannot use the data folder " + c.folder.string() + ": " + c.reason, 0), 0u)
        << outcome.errors;
    EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1) << outcome.errors;
  }

  // A folder where even root cannot write.
  const auto locked = dataDir() / "locked";
  std::filesystem::create_directories(locked);
  const int folder = ::open(locked.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  int flags = 0;
  // Setting the immutable flag needs privilege and a file system that supports it; where either is
  // lacking, this part is skipped without failing.
  if (ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0 && (flags |= FS_IMMUTABLE_FL, ioctl(folder, FS_IOC_SETFLAGS, &flags)) == 0) {
    const Outcome outcome = start(locked, "quit\\n", dataDir());
    // Nothing in an immutable folder can be created or removed, so the flag goes as soon as the
    // run is over and clean-up stays possible.
    flags &= ~FS_IMMUTABLE_FL;
    ioctl(folder, FS_IOC_SETFLAGS, &flags);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.errors.find("cannot use the data folder " + locked.string()), std::string::npos) << outcome.errors;
    EXPECT_EQ(outcome.errors.find("moved aside"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(locked));
  }
  ::close(folder);

  // A usable folder starts as before.
  const Outcome fine = start(dataDir() / "fresh", "scene\\nquit\\n", dataDir());
  EXPECT_EQ(fine.status, 0) << fine.errors;
  EXPECT_TRUE(std::filesystem::exists(dataDir() / "fresh" / "settings.db"));
  EXPECT_FALSE(std::filesystem::exists(dataDir() / "fresh" / ".krasp-probe"));
}

/// The libraries the game opens when it first needs them, under the names it opens.
const char* const kLoadedWhenNeeded[] = {"libSDL2_mixer-2.0.so.0", "libSDL2_image-2.0.so.0",
                                         "libespeak-ng.so.1",      "libzip.so.4",
                                         "libcrypto.so.3",         "libcurl.so.4"};

/// The file names of the libraries a headless run of `script` loaded, as the dynamic loader
/// reports them.
std::set<std::string> librariesLoaded(const std::filesystem::path& data, const std::string& script,
                                      const std::filesystem::path& scratch) {
  const auto report = scratch / "loader";
  // The loader adds the process id to the report's name, so old reports would survive and their
  // libraries count for this run.
  std::filesystem::remove_all(report);
  std::filesystem::create_directories(report);
  const std::string command =
      "printf '" + script + "' | LD_DEBUG=files LD_DEBUG_OUTPUT=" + shell::quoted(report / "ld") + " " +
      shell::quoted(kGame) + " --headless --drive --data-dir " + shell::quoted(data) + " >/dev/null 2>&1";
  EXPECT_EQ(shell::run(command).status, 0) << command;
  std::set<std::string> loaded;
  // "calling init: /usr/lib/libzip.so.4" gives "libzip.so.4". The line appears only for a library
  // that was really loaded, not for one merely searched for.
  static const std::regex init(R"(calling init: (\S+))");
  for (const auto& entry : std::filesystem::directory_iterator(report)) {
    const std::string text = shell::readText(entry.path());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), init); it != std::sregex_iterator(); ++it) {
      loaded.insert(std::filesystem::path((*it)[1].str()).filename().string());
    }
  }
  return loaded;
}

TEST_F(StartUpTest, LibrariesOfLaterWorkAreLoadedByTheirFirstUseNotByTheStart) {
  const std::string dynamic = shell::run("readelf -d " + shell::quoted(kGame)).output;
  // Empty output from a failed readelf would let the absence checks below pass.
  ASSERT_NE(dynamic.find("libSDL2-2.0.so"), std::string::npos) << "the program's own links are listed";
  for (const char* library : kLoadedWhenNeeded) {
    EXPECT_EQ(dynamic.find(library), std::string::npos) << library << " is linked: every start would load it";
  }

  const std::set<std::string> started = librariesLoaded(dataDir() / "game", "quit\\n", dataDir());
  // Likewise, a library that the start does load proves that the report was written and parsed.
  ASSERT_TRUE(started.count("libsqlite3.so.0")) << "the loader's report is read";
  for (const char* library : kLoadedWhenNeeded) EXPECT_FALSE(started.count(library)) << library;

  // Half a second into the menu, an idle frame readies what the first question of a round
  // needs to install its pack and decipher it.
  const std::set<std::string> waited = librariesLoaded(dataDir() / "game", "wait 0.4\\nquit\\n", dataDir());
  EXPECT_FALSE(waited.count("libzip.so.4")) << "not before";
  const std::set<std::string> idle = librariesLoaded(dataDir() / "game", "wait 1\\nquit\\n", dataDir());
  EXPECT_TRUE(idle.count("libzip.so.4"));
  EXPECT_TRUE(idle.count("libcrypto.so.3"));
  for (const char* later : {"libSDL2_image-2.0.so.0", "libespeak-ng.so.1"}) EXPECT_FALSE(idle.count(later)) << later;

  // The click comes without a wait before it, so the round begins ahead of the idle frame and must
  // still get both libraries.
  const std::set<std::string> played =
      librariesLoaded(dataDir() / "game", "click ButtonMode10\\nwait 2\\nquit\\n", dataDir());
  EXPECT_TRUE(played.count("libzip.so.4"));
  EXPECT_TRUE(played.count("libcrypto.so.3"));
}

}  // namespace
