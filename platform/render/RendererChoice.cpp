/*
 * Builds a one-line description of the graphics setup and keeps the choice of renderer beside it
 * in a two-line file. Writing stores the kind and then that description; reading gives the kind
 * back only while the stored description equals the one passed in. The same device scan feeds the
 * description and the test for a graphics device, and both look under one folder path that can be
 * replaced at run time.
 */
#include "platform/render/RendererChoice.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/base/Debug.h"
#include "platform/device/Application.h"

namespace engine {
namespace {

// Handing out a reference to the one static path lets `setDeviceFolder` redirect later scans.
std::filesystem::path& deviceFolder() {
  static std::filesystem::path folder = "/dev";
  return folder;
}

/// The graphics devices' names (render nodes and NVIDIA's devices), sorted.
std::vector<std::string> graphicsDevices() {
  std::vector<std::string> names;
  std::error_code error;
  // With an error code, a `dri` folder that cannot be opened gives an empty range, so such a
  // machine just lists no render nodes.
  for (const auto& entry : std::filesystem::directory_iterator(deviceFolder() / "dri", error)) {
    std::string name = entry.path().filename().string();
    // Searching backwards from position 0 is a prefix test: "renderD128" passes, "card0" does not.
    if (name.rfind("renderD", 0) == 0) names.push_back("dri/" + name);
  }
  for (const char* nvidia : {"nvidia0", "nvidiactl"}) {
    if (std::filesystem::exists(deviceFolder() / nvidia, error)) names.emplace_back(nvidia);
  }
  // Directory order is unspecified; unsorted names could make unchanged devices look like new
  // conditions.
  std::sort(names.begin(), names.end());
  return names;
}

// Building a `std::string` from null is undefined, and `getenv` returns null for an unset
// variable.
const char* orEmpty(const char* text) { return text ? text : ""; }

}  // namespace

const char* RendererChoice::name(Kind kind) { return kind == Kind::Software ? "software" : "accelerated"; }

std::optional<RendererChoice::Kind> RendererChoice::parse(const std::string& name) {
  if (name == "software") return Kind::Software;
  if (name == "accelerated") return Kind::Accelerated;
  return std::nullopt;
}

std::string RendererChoice::conditions() {
  SDL_version version;
  SDL_GetVersion(&version);
  std::string line = std::string("video ") + orEmpty(SDL_GetCurrentVideoDriver());
  line += "; display " + std::string(orEmpty(std::getenv("WAYLAND_DISPLAY"))) +
          std::string(orEmpty(std::getenv("DISPLAY")));
  line += " " + std::string(orEmpty(SDL_GetDisplayName(0)));
  line += "; devices";
  for (const std::string& device : graphicsDevices()) line += " " + device;
  line += "; SDL " + std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
          std::to_string(version.patch);
  // `remembered` reads the conditions back with one `getline`, so a line break inside them would
  // keep them from ever matching.
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line;
}

bool RendererChoice::hasGraphicsDevice() { return !graphicsDevices().empty(); }

void RendererChoice::setDeviceFolder(const std::filesystem::path& folder) { deviceFolder() = folder; }

std::optional<RendererChoice::Kind> RendererChoice::remembered(const std::filesystem::path& file,
                                                               const std::string& conditions) {
  std::ifstream in(file);
  std::string kind, heldFor;
  if (!std::getline(in, kind) || !std::getline(in, heldFor) || heldFor != conditions) return std::nullopt;
  return parse(kind);
}

bool RendererChoice::remember(const std::filesystem::path& file, const std::string& conditions, Kind kind) {
  // Written beside and renamed into place, so that a reader never sees half a file.
  const std::filesystem::path partial = file.string() + ".new";
  {
    std::ofstream out(partial, std::ios::trunc);
    out << name(kind) << '\n' << conditions << '\n';
    // Closing flushes the stream, so the test below also sees a write that failed only then.
    out.close();
    if (!out) {
      Debug::LogWarning("Cannot remember the renderer in " + file.string());
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(partial, file, error);
  if (error) {
    Debug::LogWarning("Cannot remember the renderer in " + file.string() + ": " + error.message());
    // The warning is already built, so reusing `error` here loses nothing.
    std::filesystem::remove(partial, error);
    return false;
  }
  return true;
}

std::filesystem::path RendererChoice::file() { return Application::cachePath() / "renderer"; }

}  // namespace engine
