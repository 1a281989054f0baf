/*
 * Checks how links reach the desktop's handler by putting a fake xdg-open in front of the real one
 * on PATH. The fake writes its arguments to a file, and the tests wait for that file and compare
 * it with the link, or check that it never appears.
 */
#include "platform/device/UrlOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/base/Outbox.h"
#include "platform/device/Application.h"
#include "tests/support/TestEnvironment.h"

using namespace engine;

namespace {

/// Puts a stand-in xdg-open first on PATH that writes each argument it gets on a line.
class UrlOpenerTest : public KraspTest {
 protected:
  void SetUp() override {
    KraspTest::SetUp();
    bin_ = dataDir() / "bin";
    std::filesystem::create_directories(bin_);
    record_ = dataDir() / "arguments.txt";
    std::ofstream script(bin_ / "xdg-open");
    // The script fills a temporary file and then renames it, so a waiting test never sees a
    // half-written record.
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record_.string() << ".tmp'\n"
           << "mv '" << record_.string() << ".tmp' '" << record_.string() << "'\n";
    script.close();
    chmod((bin_ / "xdg-open").c_str(), 0755);
    // The text is copied at once, because a later setenv may invalidate the pointer getenv
    // returned.
    oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The old path stays behind the new folder, so the script still finds mv.
    setenv("PATH", (bin_.string() + ":" + oldPath_).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    KraspTest::TearDown();
  }
  /// The arguments the stand-in received, once it has run.
  std::vector<std::string> received() {
    // Waits at most 200 × 10 ms = 2 seconds. If no record appears, the result is an empty list.
    for (int i = 0; i < 200 && !std::filesystem::exists(record_); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(record_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::filesystem::path bin_, record_;
  std::string oldPath_;
};

TEST_F(UrlOpenerTest, TheHandlerGetsTheAddressAsOneArgumentWithoutAShell) {
  // A shell would split this at ";" and run the touch and id commands, leaving a file named
  // "pwned" in the working directory.
  const std::string url = "mailto:bugs@example.org?subject=Game%20bugs&body=a;b $(touch pwned) `id`";
  openWithDesktopHandler(url);
  auto args = received();
  ASSERT_EQ(args.size(), 1u);
  EXPECT_EQ(args[0], url);
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(UrlOpenerTest, HeadlessRecordsTheLinkButStartsNothing) {
  Application::OpenURL("https://example.org/krasp");
  ASSERT_EQ(Outbox::find("open_url").size(), 1u);
  EXPECT_EQ(Outbox::find("open_url")[0].args[0], "https://example.org/krasp");
  // Gives a wrongly started handler time to leave its record before the check.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(std::filesystem::exists(record_)) << "no handler runs in headless mode";
}

TEST_F(UrlOpenerTest, TheWindowedGameStartsTheHandler) {
  auto config = Application::config();
  config.headless = false;
  Application::configure(config);
  Application::OpenURL("market://details?id=com.orvel.krasp");
  auto args = received();
  ASSERT_EQ(args.size(), 1u);
  EXPECT_EQ(args[0], "market://details?id=com.orvel.krasp");
}

}  // namespace
