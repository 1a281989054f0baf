/*
 * Turns the argument list into a CommandLine in one pass from left to right, and copies the
 * application's share of it into a Config. The pass stops at the first mistake and leaves its
 * message in `error`, so a caller has to look there before using the other fields. An option given
 * twice keeps its later value. The size reader also serves the driver's window command, so both
 * accept the same sizes.
 */
#include "platform/shell/CommandLine.h"

#include <charconv>

namespace engine {
namespace {

// The whole text has to be digits: from_chars skips no spaces and takes no sign here, so "-5",
// "+5" and "5 " fail. A number too large for unsigned comes back as an error instead of wrapping
// round.
bool parseUnsigned(const std::string& text, unsigned& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

// The outputs are written only once both sides have passed, so a refused size leaves the caller's
// values alone. The split is at the first "x": "540x960x2" leaves "960x2" for the height, which is
// not a number.
bool CommandLine::parseSize(const std::string& text, int& width, int& height) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  unsigned w = 0, h = 0;
  if (!parseUnsigned(text.substr(0, x), w) || !parseUnsigned(text.substr(x + 1), h)) return false;
  if (w < 100 || h < 100 || w > 16384 || h > 16384) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size() && !line.error; ++i) {
    const std::string& arg = args[i];
    // Takes the next argument as the option's value and moves `i` past it, so that the loop does
    // not read it as an option. It is taken whatever it looks like: "--config --mute" names a file
    // "--mute". `arg` stays bound to the option itself.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        line.error = "option " + arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--headless") {
      line.headless = true;
    } else if (arg == "--drive") {
      line.drive = true;
    } else if (arg == "--fullscreen") {
      line.fullscreen = true;
    } else if (arg == "--mute") {
      line.mute = true;
    } else if (arg == "--debug") {
      line.debug = true;
    } else if (arg == "--verbose") {
      line.verbose = true;
    } else if (arg == "--version") {
      line.version = true;
    } else if (arg == "--help" || arg == "-h") {
      line.help = true;
    } else if (arg == "--data-dir") {
      if (value(text)) line.dataDir = text;
      // When the value is missing `text` is empty too; the check on `error` keeps the earlier
      // "needs a value" message from being replaced.
      if (!line.error && text.empty()) line.error = "--data-dir needs a folder";
    } else if (arg == "--lang") {
      if (value(text)) line.language = text;
      // Only the length is checked: "en" passes, while "en-US", with five characters, is refused.
      if (!line.error && (text.size() < 2 || text.size() > 3)) line.error = "--lang takes a language code such as en or ca";
    } else if (arg == "--platform") {
      if (value(text)) {
        if (auto platform = parseRuntimePlatform(text)) {
          line.platform = *platform;
        } else {
          line.error = "unknown platform '" + text + "'";
        }
      }
    } else if (arg == "--seed") {
      // The seed stays unset unless the option is given, so 0 counts as a seed like any other.
      unsigned seed = 0;
      if (value(text)) {
        if (parseUnsigned(text, seed)) {
          line.seed = seed;
        } else {
          line.error = "--seed takes a whole number";
        }
      }
    } else if (arg == "--config") {
      if (value(text)) line.configFile = text;
    } else if (arg == "--sdk") {
      if (value(text)) line.sdkFile = text;
    } else if (arg == "--now") {
      if (value(text)) {
        line.now = WallClock::parse(text);
        if (!line.now) line.error = "--now takes a UTC time such as 2027-01-01T00:00:00Z";
      }
    } else if (arg == "--window") {
      if (value(text) && !parseSize(text, line.windowWidth, line.windowHeight)) {
        line.error = "--window takes a size such as 540x960";
      }
    } else if (arg == "--renderer") {
      if (value(text)) {
        line.renderer = RendererChoice::parse(text);
        if (!line.renderer) line.error = "--renderer takes software or accelerated";
      }
    } else if (arg == "--frame-stats") {
      if (value(text)) line.frameStats = text;
      if (!line.error && text.empty()) line.error = "--frame-stats needs a file";
    } else {
      line.error = "unknown option '" + arg + "'";
    }
  }
  return line;
}

std::string CommandLine::usage() {
  return "Usage: krasp [options]\n"
         "Defuse bombs by answering questions against the clock.\n\n"
         "  --headless        run without a window, on a virtual clock\n"
         "  --drive           read driver commands from standard input, one a line\n"
         "  --data-dir DIR    keep settings and question databases in DIR\n"
         "  --lang CODE       the device language the game sees (en, ca, fr, ...)\n"
         "  --platform NAME   simulate android, iphone, osx-player, osx-editor,\n"
         "                    windows-editor or linux\n"
         "  --seed N          fix the random generators\n"
         "  --config FILE     lay the settings of FILE over the packaged configuration\n"
         "  --now TIME        start the wall clock at TIME (UTC, 2027-01-01T00:00:00Z);\n"
         "                    it runs on from there\n"
         "  --sdk FILE        answers of the ad and consent stand-ins (fill, errors, ...)\n"
         "  --debug           debug output on (and no banners, as in a debug build)\n"
         "  --window WxH      window size in pixels (default 540x960)\n"
         "  --fullscreen      fill the screen\n"
         "  --mute            no sound or speech\n"
         "  --renderer KIND   draw with the software or the accelerated renderer\n"
         "                    (default: the one found faster on this display)\n"
         "  --frame-stats FILE  write each frame's timing to FILE, for measuring tools\n"
         "  --verbose         copy the developer log (kept in krasp.log in the data\n"
         "                    folder) to standard error\n"
         "  --version         print the version and exit\n"
         "  -h, --help        print this help and exit\n";
}

// Copies the fields without looking at `error`. The window size, the renderer, the starting time
// and the file options other than the data folder are not passed on here; the holder of the
// CommandLine has to apply them.
Application::Config CommandLine::toConfig() const {
  Application::Config config;
  config.dataDir = dataDir;
  config.platform = platform;
  config.language = language;
  config.headless = headless;
  config.mute = mute;
  config.debug = debug;
  config.seed = seed;
  return config;
}

}  // namespace engine
