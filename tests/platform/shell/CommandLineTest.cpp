/*
 * Pins down how an argument list becomes options. Each test passes CommandLine::parse a list
 * without the program name and reads the fields of the result. A failure comes back in the
 * optional error field rather than as an exception, so the tests check error before they rely on
 * other fields. Two of them also pass the result through toConfig to see that settings carry over.
 */
#include "platform/shell/CommandLine.h"

#include <gtest/gtest.h>

using engine::CommandLine;
using engine::RuntimePlatform;

namespace {

TEST(CommandLineTest, ReadsEveryOption) {
  auto line = CommandLine::parse({"--headless", "--drive", "--data-dir", "/tmp/k", "--lang", "ca", "--platform",
                                  "osx-editor", "--seed", "42", "--window", "1080x1920", "--fullscreen", "--mute",
                                  "--config", "/tmp/k/local.conf", "--verbose", "--renderer", "accelerated",
                                  "--frame-stats", "/tmp/k/stats.tsv"});
  // The message dereferences error only when the assertion fails, which is exactly when error
  // holds a value.
  ASSERT_FALSE(line.error) << *line.error;
  EXPECT_TRUE(line.headless);
  EXPECT_TRUE(line.drive);
  EXPECT_EQ(line.dataDir, "/tmp/k");
  EXPECT_EQ(line.language, "ca");
  EXPECT_EQ(line.platform, RuntimePlatform::OSXEditor);
  EXPECT_EQ(line.seed, 42u);
  EXPECT_EQ(line.windowWidth, 1080);
  EXPECT_EQ(line.windowHeight, 1920);
  EXPECT_TRUE(line.fullscreen);
  EXPECT_TRUE(line.mute);
  EXPECT_TRUE(line.verbose);
  EXPECT_EQ(line.configFile, std::filesystem::path("/tmp/k/local.conf"));
  EXPECT_EQ(line.renderer, engine::RendererChoice::Kind::Accelerated);
  EXPECT_EQ(line.frameStats, "/tmp/k/stats.tsv");
  EXPECT_EQ(CommandLine::parse({"--renderer", "software"}).renderer, engine::RendererChoice::Kind::Software);
  auto config = line.toConfig();
  EXPECT_TRUE(config.headless);
  EXPECT_EQ(config.seed, 42u);
}

TEST(CommandLineTest, NowStartsTheWallClockAtAUtcMoment) {
  auto line = CommandLine::parse({"--now", "2027-01-01T00:00:00Z"});
  ASSERT_FALSE(line.error) << *line.error;
  ASSERT_TRUE(line.now);
  // Comparing the formatted text checks the round trip in UTC, whatever the time zone of the
  // machine.
  EXPECT_EQ(engine::WallClock::format(*line.now), "2027-01-01T00:00:00Z");
  EXPECT_FALSE(CommandLine::parse({}).now);
}

TEST(CommandLineTest, DebugAndTheStandInsAnswersAreOptions) {
  auto line = CommandLine::parse({"--debug", "--sdk", "/tmp/k/answers.conf"});
  ASSERT_FALSE(line.error) << *line.error;
  EXPECT_TRUE(line.debug);
  EXPECT_TRUE(line.toConfig().debug);
  EXPECT_EQ(line.sdkFile, std::filesystem::path("/tmp/k/answers.conf"));
  auto plain = CommandLine::parse({});
  EXPECT_FALSE(plain.debug) << "the shipped game's debug switch is off";
  EXPECT_FALSE(plain.toConfig().debug);
  EXPECT_FALSE(plain.sdkFile);
  // An option that takes a value must not be the last argument; the missing value is reported, not
  // read as empty.
  EXPECT_TRUE(CommandLine::parse({"--sdk"}).error);
}

TEST(CommandLineTest, DefaultsToAPortraitWindowOnTheDesktop) {
  auto line = CommandLine::parse({});
  EXPECT_FALSE(line.error);
  EXPECT_FALSE(line.headless);
  EXPECT_EQ(line.platform, RuntimePlatform::LinuxPlayer);
  EXPECT_EQ(line.windowWidth, 540);
  EXPECT_EQ(line.windowHeight, 960);
  EXPECT_FALSE(line.seed);
  EXPECT_FALSE(line.renderer) << "the renderer decided for the display";
  EXPECT_TRUE(line.frameStats.empty());
  EXPECT_FALSE(line.verbose) << "the developer log stays off the terminal";
}

TEST(CommandLineTest, RejectsBadArguments) {
  // Each entry is one whole command line. Some have the right form and still fail on the value:
  // "12x" starts with a number but has text after it, "10x10" is a size the window refuses, and 30
  // February is a date that does not exist.
  const std::vector<std::vector<std::string>> bad = {
      {"--frobnicate"}, {"--seed"}, {"--seed", "-3"}, {"--seed", "12x"}, {"--window", "big"},
      {"--window", "10x10"}, {"--platform", "amiga"}, {"--lang", ""}, {"--data-dir"}, {"headless"}, {"--config"},
      {"--now"}, {"--now", "tomorrow"}, {"--now", "2027-02-30T00:00:00Z"},
      {"--renderer"}, {"--renderer", "opengl"}, {"--frame-stats"}, {"--frame-stats", ""},
  };
  for (const auto& args : bad) {
    auto line = CommandLine::parse(args);
    // Several cases are a lone option, so args[1] may be read only after the size check.
    EXPECT_TRUE(line.error.has_value()) << args[0] << (args.size() > 1 ? " " + args[1] : "");
  }
}

}  // namespace
