#include "platform/shell/FrameStats.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/device/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/HeadlessBackend.h"
#include "platform/render/PictureLoader.h"
#include "platform/shell/Driver.h"
#include "platform/shell/GameLoop.h"
#include "tests/support/TestEnvironment.h"

using namespace engine;

namespace {

/// A headless backend whose presents draw from a given frame on; one of them rasterises a
/// picture, as a frame showing a new picture does.
class DrawingBackend : public HeadlessBackend {
 public:
  // Counts finished presents, so during a present it is that present's index, starting at 0.
  int presents = 0;
  int drawsFrom = 1;
  // The default of -1 matches no present, so nothing is rasterised unless a test asks for it.
  int rasterisesAt = -1;
  void present() override {
    // The picture is loaded inside the present, so the work falls within the frame that must
    // report it.
    if (presents == rasterisesAt) PictureLoader::load(Resources::picturePath("coin"), 64, 64);
    // The comparison uses the count before the increment. With drawsFrom at 2, presents 0 and 1
    // draw nothing and present 2 is the first that does.
    drawn_ = presents++ >= drawsFrom;
  }
  Presented lastPresent() const override { return {drawn_, drawn_ ? 100 : 0}; }

 private:
  bool drawn_ = false;
};

// Splits at tabs only, so a mark's text with blanks stays one field. An empty field between two
// tabs is kept, while one after the last tab is not.
std::vector<std::vector<std::string>> linesOf(const std::filesystem::path& file) {
  std::vector<std::vector<std::string>> lines;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::istringstream split(line);
    std::string field;
    while (std::getline(split, field, '\t')) fields.push_back(field);
    lines.push_back(fields);
  }
  return lines;
}

class FrameStatsTest : public KraspTest {
 protected:
  void SetUp() override {
    KraspTest::SetUp();
    SceneManager::registerScene("Empty", [](Scene& scene) { scene.createRoot("Root"); });
    Engine::start("Empty");
  }
  std::filesystem::path file() const { return dataDir() / "stats.tsv"; }
};

TEST_F(FrameStatsTest, WritesEveryFrameTheFirstPresentAndTheMarks) {
  DrawingBackend backend;
  backend.drawsFrom = 2;
  backend.rasterisesAt = 3;
  {
    // Declared before the loop, which is given a pointer to it, so it outlives the loop. The block
    // ends its life before the file is read.
    FrameStats stats(file());
    GameLoop loop(backend);
    loop.setFrameStats(&stats);
    Driver driver(loop, &backend);
    for (int i = 0; i < 3; ++i) loop.runFrame();
    EXPECT_EQ(driver.execute("mark round starts"), std::vector<std::string>{"ok"});
    for (int i = 0; i < 2; ++i) loop.runFrame();
    EXPECT_EQ(stats.frames(), 5);
  }
  const auto lines = linesOf(file());
  // One header, five frames, one first-present line and one mark make eight.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], (std::vector<std::string>{"krasp-frame-stats", "1"}));
  std::vector<std::string> kinds;
  for (const auto& line : lines) kinds.push_back(line[0]);
  EXPECT_EQ(kinds, (std::vector<std::string>{"krasp-frame-stats", "frame", "frame", "frame", "first-present", "mark",
                                             "frame", "frame"}));
  double previousEnd = 0;
  int index = 0;
  for (const auto& line : lines) {
    if (line[0] != "frame") continue;
    ASSERT_EQ(line.size(), 8u);
    EXPECT_EQ(std::stoi(line[1]), index);
    const double start = std::stod(line[2]), end = std::stod(line[3]), busyMs = std::stod(line[4]);
    EXPECT_LE(previousEnd, start) << "frame " << index;
    EXPECT_LE(start, end);
    EXPECT_GE(busyMs, 0);
    // The start and end are in seconds and the busy time in milliseconds, hence the factor of
    // 1000; the added 50 is tolerance.
    EXPECT_LE(busyMs, (end - start) * 1000 + 50) << "no wait counted as work";
    EXPECT_EQ(line[5], index >= 2 ? "1" : "0") << "frame " << index;
    EXPECT_EQ(line[6], index >= 2 ? "100" : "0");
    EXPECT_EQ(line[7], index == 3 ? "1" : "0") << "the picture rasterised in frame 3";
    previousEnd = end;
    ++index;
  }
  const auto& first = lines[4];
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[1], lines[3][3]) << "at the end of the first frame drawn";
  EXPECT_GT(std::stol(first[2]), 1000) << "peak memory in KiB";
  // The third field differs from run to run, so it is compared with itself and only the other
  // fields are really tested.
  EXPECT_EQ(lines[5], (std::vector<std::string>{"mark", "3", lines[5][2], "round starts"})) << "before frame 3";
}

TEST_F(FrameStatsTest, WithoutStatisticsAMarkIsAnError) {
  HeadlessBackend backend;
  GameLoop loop(backend);
  Driver driver(loop, &backend);
  const auto answer = driver.execute("mark round");
  ASSERT_EQ(answer.size(), 1u);
  EXPECT_EQ(answer[0].rfind("error: no frame statistics", 0), 0u) << answer[0];
  FrameStats stats(file());
  loop.setFrameStats(&stats);
  // Once statistics are attached, the error changes to the missing label.
  EXPECT_EQ(driver.execute("mark")[0].rfind("error: bad argument", 0), 0u);
}

TEST_F(FrameStatsTest, AFileThatCannotBeWrittenIsRefused) {
  EXPECT_THROW(FrameStats(dataDir() / "no-such-folder" / "stats.tsv"), std::runtime_error);
}

}  // namespace
