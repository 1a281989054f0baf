#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "language/Idioma.h"
#include "platform/device/Application.h"
#include "tests/support/TestEnvironment.h"

/// A test with its own assets folder, so that each test writes the translation resource it
/// needs, and an empty translation table (the table otherwise lives for the process).
class LanguageFixture : public KraspTest {
 protected:
  void SetUp() override {
    KraspTest::SetUp();
    Idioma::translations.clear();
    assets_ = dataDir() / "assets";
    std::filesystem::create_directories(assets_);
    auto config = engine::Application::config();
    config.assetsDir = assets_;
    engine::Application::configure(config);
  }

  /// Writes the resource "string" byte for byte.
  void writeResource(const std::string& bytes) const {
    std::ofstream out(assets_ / "string.tsv", std::ios::binary | std::ios::trunc);
    out << bytes;
  }

 private:
  std::filesystem::path assets_;
};
