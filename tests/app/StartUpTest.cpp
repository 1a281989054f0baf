#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TestEnvironment.h"

namespace {

constexpr const char* kGame = KRASP_BINARY_DIR "/krasp";

struct Outcome {
  int status = -1;
  std::string errors;
};

/// Runs the game headless with the driver on `script`, in `data`; its exit status and standard error.
Outcome start(const std::filesystem::path& data, const std::string& script, const std::filesystem::path& scratch) {
  const auto errors = scratch / "errors.txt";
  const std::string command = "printf '" + script + "' | '" + std::string(kGame) + "' --headless --drive --data-dir '" +
                              data.string() + "' >/dev/null 2>'" + errors.string() + "'";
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
  const Case cases[] = {
      {"a file", file, "it is not a folder"},
      {"a folder under a file", file / "sub", "it cannot be created"},
      {"a folder of the kernel's", "/proc/self", "cannot write in it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome outcome = start(c.folder, "quit\\n", dataDir());
    EXPECT_EQ(outcome.status, 1);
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
  if (ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0 && (flags |= FS_IMMUTABLE_FL, ioctl(folder, FS_IOC_SETFLAGS, &flags)) == 0) {
    const Outcome outcome = start(locked, "quit\\n", dataDir());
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

}  // namespace
