#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// The platform the game believes it runs on. The desktop build is LinuxPlayer unless
/// another one is simulated from the command line.
enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, OSXPlayer, OSXEditor, WindowsEditor };

/// Parses a command-line platform name ("android", "iphone", "osx-player", "osx-editor",
/// "windows-editor", "linux"); nothing for an unknown name.
std::optional<RuntimePlatform> parseRuntimePlatform(const std::string& name);
const char* runtimePlatformName(RuntimePlatform platform);

/// The application's identity, folders and process-wide switches.
class Application {
 public:
  struct Config {
    std::filesystem::path dataDir;    ///< empty: $XDG_DATA_HOME/krasp or ~/.local/share/krasp
    std::filesystem::path cacheDir;   ///< empty: $XDG_CACHE_HOME/krasp or ~/.cache/krasp
    std::filesystem::path assetsDir;  ///< empty: found beside the executable or installed
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    std::string language;             ///< empty: taken from the desktop locale
    bool headless = true;
    bool mute = false;
    bool debug = false;               ///< the game's debug switch (`--debug`)
    std::optional<unsigned> seed;     ///< fixes the process's random generators
  };

  /// Replaces the configuration; folders are resolved again on next use.
  static void configure(const Config& config);
  static const Config& config();

  static std::string identifier() { return "com.orvel.krasp"; }
  static std::string productName() { return "Krasp"; }
  static std::string companyName() { return "Orvel Games"; }
  static std::string version();

  /// The private data folder, created on first use.
  static const std::filesystem::path& persistentDataPath();
  /// The folder for what the game can make again but keeps to start faster (decisions about
  /// the machine, pictures rasterised before), created on first use. Anything in it may go.
  static const std::filesystem::path& cachePath();
  /// Why the private data folder cannot keep the game's files (it cannot be made, is not a
  /// folder, or a file cannot be written and renamed in it), or nothing when it can.
  static std::optional<std::string> checkDataFolder();
  /// The packaged assets folder (read-only).
  static const std::filesystem::path& assetsPath();

  static RuntimePlatform platform() { return config().platform; }
  static bool isEditor();
  static bool isHeadless() { return config().headless; }

  /// Two-letter lower-case code of the device language ("ca", "nl", ...); empty when the
  /// device's language cannot be told (no locale, or the C or POSIX locale).
  static std::string systemLanguage();

  /// Asks the game loop to end after the current frame.
  static void Quit();
  static bool isQuitRequested();

  /// Opens a URL with the user's handler; recorded in the outbox.
  static void OpenURL(const std::string& url);

 private:
  static Config& mutableConfig();
};

}  // namespace engine
