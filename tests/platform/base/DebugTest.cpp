/*
 * Writes entries through Debug and checks where they end up: in the log file, on stderr or in the
 * list kept in memory. Log file and echo are static settings shared by the whole process, so the
 * fixture puts them back after each test.
 */
#include "platform/base/Debug.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TestEnvironment.h"

using engine::Debug;

namespace {

// A missing or empty file gives an empty string, which the comparisons then report as a mismatch.
std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

class DebugTest : public KraspTest {
 protected:
  void TearDown() override {
    Debug::setLogFile({});
    Debug::setEcho(false);
    KraspTest::TearDown();
  }
  std::filesystem::path logFile() const { return dataDir() / "logs" / "krasp.log"; }
};

TEST_F(DebugTest, EntriesGoToTheLogFileAndNotToTheTerminal) {
  Debug::setEcho(false);
  Debug::setLogFile(logFile());
  // Capturing has to begin before the first entry is logged. Reading the captured text also ends
  // the capture.
  testing::internal::CaptureStderr();
  Debug::Log("Correct : Lima 2");
  Debug::LogWarning("careful");
  std::string terminal = testing::internal::GetCapturedStderr();
  EXPECT_EQ(terminal, "") << "the player's terminal shows nothing";
  EXPECT_EQ(readAll(logFile()), "[info] Correct : Lima 2\n[warning] careful\n");
  ASSERT_EQ(Debug::entries().size(), 2u) << "the driver still reads every entry";
  EXPECT_EQ(Debug::entries()[0].text, "Correct : Lima 2");
}

TEST_F(DebugTest, EchoCopiesEntriesToTheTerminal) {
  Debug::setEcho(true);
  testing::internal::CaptureStderr();
  Debug::LogError("broken");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[error] broken\n");
}

TEST_F(DebugTest, TheLogFileIsSetAsideWhenFullAndNeverGrowsPastTwiceItsSize) {
  constexpr std::uintmax_t kMax = 1000;
  Debug::setLogFile(logFile(), kMax);
  const std::string line(40, 'x');  // 49 bytes a line with "[info] " and the line break
  // i % 10 is a single digit, which keeps the lines equally long. 500 lines make 24500 bytes
  // against a limit of 1000, so the file fills many times over. At most 20 lines fit, 980 bytes.
  for (int i = 0; i < 500; ++i) Debug::Log(line + std::to_string(i % 10));
  Debug::Log("the last line");
  std::filesystem::path aside = logFile();
  aside += ".1";
  ASSERT_TRUE(std::filesystem::exists(aside));
  EXPECT_LE(std::filesystem::file_size(logFile()), kMax);
  EXPECT_LE(std::filesystem::file_size(aside), kMax);
  EXPECT_GT(std::filesystem::file_size(aside), kMax / 2) << "a full file was set aside";
  std::string now = readAll(logFile());
  EXPECT_NE(now.find("[info] the last line\n"), std::string::npos);
  // Both files must hold whole lines: each starts with its prefix and the last byte is a line
  // break, so no entry was split between them.
  for (const std::string& kept : {now, readAll(aside)}) {
    std::istringstream lines(kept);
    for (std::string each; std::getline(lines, each);) EXPECT_EQ(each.rfind("[info] ", 0), 0u) << "whole lines: " << each;
    EXPECT_EQ(kept.back(), '\n');
  }
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(logFile().parent_path())) {
    (void)entry;
    // Counting the directory's entries would also reveal a second file set aside under some other
    // name.
    ++files;
  }
  EXPECT_EQ(files, 2) << "one file set aside, no more";
}

TEST_F(DebugTest, ALaterStartAppendsToTheLogFile) {
  Debug::setLogFile(logFile());
  Debug::Log("first run");
  // Setting the same path again stands in for a new start of the program and must not empty the
  // file.
  Debug::setLogFile(logFile());
  Debug::Log("second run");
  EXPECT_EQ(readAll(logFile()), "[info] first run\n[info] second run\n");
}

}  // namespace
