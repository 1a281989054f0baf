#pragma once

#include <gtest/gtest.h>

#include <filesystem>

/// Every test runs in a process of its own (CTest starts one per test). This fixture gives
/// it a fresh temporary data folder with an empty settings store, the build tree's assets,
/// the headless backend's default screen, a clean log and outbox, and the packaged
/// configuration with the publisher's web addresses left empty (tests bring their own).
class KraspTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  const std::filesystem::path& dataDir() const { return dataDir_; }

 private:
  std::filesystem::path dataDir_;
};
