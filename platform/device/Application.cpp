/*
 * Works out the game's folders, language and platform from one process-wide configuration and the
 * environment, and carries the request to quit. The configuration, the resolved folders and the
 * quit flag are function-local statics; configure() replaces the first and clears the others. Each
 * folder is resolved on first request and then remembered: a configured path wins, then
 * environment variables, then fixed places. checkDataFolder() goes through persistentDataPath()
 * first, so that the folder, or the reason it could not be made, is there before the tests begin.
 */
#include "platform/device/Application.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <system_error>

#include "platform/base/Debug.h"
#include "platform/base/Outbox.h"
#include "platform/device/BuildInfo.h"
#include "platform/device/UrlOpener.h"

namespace engine {
namespace {

// An empty path means "not resolved yet", which is what the path getters test.
struct Folders {
  std::filesystem::path data;
  std::filesystem::path cache;
  std::string dataError;  ///< why the data folder could not be made, if it could not
  std::filesystem::path assets;
};

Folders& folders() {
  static Folders resolved;
  return resolved;
}

bool& quitFlag() {
  static bool requested = false;
  return requested;
}

std::filesystem::path executableDir() {
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  // Without a readable link the current folder stands in, so the asset search still has a place to
  // begin.
  return error ? std::filesystem::current_path() : exe.parent_path();
}

std::filesystem::path defaultDataDir() {
  // A variable that is set but empty counts as unset. With neither variable the path starts at
  // ".", relative to the current folder.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "krasp";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "krasp";
}

std::filesystem::path defaultCacheDir() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "krasp";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".cache" / "krasp";
}

/// The assets folder: $KRASP_ASSETS, then the build tree beside the executable, then the
/// installed data folder.
std::filesystem::path defaultAssetsDir() {
  // Taken as it stands, without a look at whether the folder exists.
  if (const char* env = std::getenv("KRASP_ASSETS"); env && *env) return env;
  const auto exeDir = executableDir();
  // For an executable in /usr/bin this tries /usr/bin/assets, /usr/assets, /usr/share/krasp/assets
  // and then the installed folder.
  for (const auto& candidate : {exeDir / "assets", exeDir.parent_path() / "assets",
                                exeDir.parent_path() / "share" / "krasp" / "assets",
                                std::filesystem::path(kInstalledAssetsDir)}) {
    std::error_code error;
    if (std::filesystem::is_directory(candidate, error)) return candidate;
  }
  return std::filesystem::path(kBuildAssetsDir);
}

/// "ca_ES.UTF-8" gives "ca"; "C" and "POSIX" give nothing.
std::string languageOfLocale(const char* locale) {
  if (!locale || !*locale) return "";
  std::string text(locale);
  // The prefix test also catches "C.UTF-8", which names no language either.
  if (text == "C" || text == "POSIX" || text.rfind("C.", 0) == 0) return "";
  // With no separator the search gives npos, and substr then takes the whole text.
  auto end = text.find_first_of("_.@-:");
  std::string code = text.substr(0, end);
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return code;
}

}  // namespace

// Matching is exact and case-sensitive. The names runtimePlatformName() gives are spelled
// differently, so they cannot be parsed back here.
std::optional<RuntimePlatform> parseRuntimePlatform(const std::string& name) {
  if (name == "android") return RuntimePlatform::Android;
  if (name == "iphone") return RuntimePlatform::IPhonePlayer;
  if (name == "osx-player") return RuntimePlatform::OSXPlayer;
  if (name == "osx-editor") return RuntimePlatform::OSXEditor;
  if (name == "windows-editor") return RuntimePlatform::WindowsEditor;
  if (name == "linux") return RuntimePlatform::LinuxPlayer;
  return std::nullopt;
}

const char* runtimePlatformName(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    case RuntimePlatform::OSXPlayer: return "OSXPlayer";
    case RuntimePlatform::OSXEditor: return "OSXEditor";
    case RuntimePlatform::WindowsEditor: return "WindowsEditor";
    // Leaves the switch for the final return, which also answers for a value outside the
    // enumeration.
    case RuntimePlatform::LinuxPlayer: break;
  }
  return "LinuxPlayer";
}

Application::Config& Application::mutableConfig() {
  static Config current;
  return current;
}

void Application::configure(const Config& config) {
  mutableConfig() = config;
  // The path getters return references into this object, so one held across configure() reads as
  // empty until that folder is asked for again.
  folders() = {};
  quitFlag() = false;
}

const Application::Config& Application::config() { return mutableConfig(); }

std::string Application::version() { return kVersionText; }

const std::filesystem::path& Application::persistentDataPath() {
  auto& data = folders().data;
  if (data.empty()) {
    // The path is stored before the folder is made, so a failed creation is not tried again until
    // configure() clears it. The reason waits in dataError for checkDataFolder().
    data = config().dataDir.empty() ? defaultDataDir() : config().dataDir;
    std::error_code error;
    std::filesystem::create_directories(data, error);
    if (error) folders().dataError = error.message();
  }
  return data;
}

const std::filesystem::path& Application::cachePath() {
  auto& cache = folders().cache;
  if (cache.empty()) {
    cache = config().cacheDir.empty() ? defaultCacheDir() : config().cacheDir;
    std::error_code error;
    std::filesystem::create_directories(cache, error);
    // The path is returned all the same; since it is now set, the warning comes once for each
    // configuration.
    if (error) Debug::LogWarning("Cannot create the cache folder " + cache.string() + ": " + error.message());
  }
  return cache;
}

std::optional<std::string> Application::checkDataFolder() {
  const std::filesystem::path& data = persistentDataPath();
  std::error_code error;
  if (!std::filesystem::is_directory(data, error)) {
    if (std::filesystem::exists(data, error)) return std::string("it is not a folder");
    return "it cannot be created: " + folders().dataError;
  }
  // A probe file written, renamed and removed as the store and the question databases are.
  const std::filesystem::path probe = data / ".krasp-probe";
  const std::filesystem::path renamed = data / ".krasp-probe-renamed";
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return std::string("cannot write in it: ") + std::strerror(errno);
  // Opening a file can succeed where storing a byte does not, for example on a full disk.
  const bool wrote = ::write(fd, "k", 1) == 1;
  // Saved at once, because close may change errno.
  const int writeError = errno;
  ::close(fd);
  std::optional<std::string> problem;
  if (!wrote) {
    problem = std::string("cannot write in it: ") + std::strerror(writeError);
  } else if (std::rename(probe.c_str(), renamed.c_str()) != 0) {
    problem = std::string("cannot rename files in it: ") + std::strerror(errno);
  }
  // Which of the two names is left depends on how far the test came; removing an absent file is no
  // error.
  std::filesystem::remove(probe, error);
  std::filesystem::remove(renamed, error);
  return problem;
}

const std::filesystem::path& Application::assetsPath() {
  auto& assets = folders().assets;
  if (assets.empty()) assets = config().assetsDir.empty() ? defaultAssetsDir() : config().assetsDir;
  return assets;
}

bool Application::isEditor() {
  return platform() == RuntimePlatform::OSXEditor || platform() == RuntimePlatform::WindowsEditor;
}

std::string Application::systemLanguage() {
  if (!config().language.empty()) return config().language;
  // The first of these that is set names the locale of messages, as the C library reads them.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* locale = std::getenv(variable);
    // The first variable that is set decides, even when it names no language: LC_ALL=C with
    // LANG=ca_ES.UTF-8 gives an empty result, not "ca".
    if (locale && *locale) return languageOfLocale(locale);
  }
  return "";
}

void Application::Quit() { quitFlag() = true; }
bool Application::isQuitRequested() { return quitFlag(); }

void Application::OpenURL(const std::string& url) {
  // Recorded before the headless test, so a headless run leaves a record although nothing is
  // opened.
  Outbox::record("open_url", {url});
  if (!isHeadless()) openWithDesktopHandler(url);
}

}  // namespace engine
