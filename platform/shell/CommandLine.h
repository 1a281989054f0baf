#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/Application.h"
#include "platform/device/WallClock.h"
#include "platform/render/RendererChoice.h"

namespace engine {

/// The game's command line:
/// krasp [--headless] [--drive] [--data-dir DIR] [--lang CODE] [--platform NAME] [--seed N]
///       [--config FILE] [--now TIME] [--sdk FILE] [--debug] [--window WxH] [--fullscreen] [--mute]
///       [--verbose] [--renderer software|accelerated] [--frame-stats FILE] [--version] [--help]
struct CommandLine {
  bool headless = false;
  bool drive = false;
  bool fullscreen = false;
  bool mute = false;
  /// The debug switch of the shipped game: debug output on, banners off.
  bool debug = false;
  /// The developer log goes to standard error too, not only to its file.
  bool verbose = false;
  bool version = false;
  bool help = false;
  std::filesystem::path dataDir;
  /// A configuration file laid over the packaged one.
  std::optional<std::filesystem::path> configFile;
  /// A file of answers for the ad and consent stand-ins ("key = value").
  std::optional<std::filesystem::path> sdkFile;
  /// The wall clock's starting moment ("2027-01-01T00:00:00Z"); it runs on from there.
  std::optional<WallClock::TimePoint> now;
  std::string language;
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  std::optional<unsigned> seed;
  int windowWidth = 540;
  int windowHeight = 960;
  /// The window's renderer kind; nothing: the one decided for this display.
  std::optional<RendererChoice::Kind> renderer;
  /// Where to write frame statistics; empty: nowhere.
  std::filesystem::path frameStats;
  /// Set when the arguments are wrong; the message names the problem.
  std::optional<std::string> error;

  static CommandLine parse(const std::vector<std::string>& args);
  /// Reads a size such as "540x960" (each side 100 to 16384 pixels); false when it is not one.
  static bool parseSize(const std::string& text, int& width, int& height);
  static std::string usage();
  Application::Config toConfig() const;
};

}  // namespace engine
