/*
 * Maps a resource name to a file under the assets folder. Each lookup refuses names that could
 * leave that folder, builds candidate paths and takes the first that exists, so a refused name and
 * a missing file look alike to the caller.
 */
#include "platform/device/Resources.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/device/Application.h"

namespace engine {
namespace {

// The order of the candidates is their priority. With the error_code form a failed check counts as
// "not there" instead of throwing.
std::filesystem::path firstExisting(std::initializer_list<std::filesystem::path> candidates) {
  for (const auto& candidate : candidates) {
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return {};
}

/// Resource names are plain names: no folders, nothing that climbs out of the assets.
bool isPlainName(const std::string& name) {
  // Refusing both separators already stops "../x"; the last two tests catch the special names that
  // contain none.
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name != "." && name != "..";
}

}  // namespace

std::optional<std::string> Resources::LoadText(const std::string& name) {
  if (!isPlainName(name)) return std::nullopt;
  const auto& assets = Application::assetsPath();
  // For "intro" a .tsv beats a .txt. The bare name comes last, so "intro.txt" is also found when
  // given in full.
  auto file = firstExisting({assets / (name + ".tsv"), assets / (name + ".txt"), assets / name});
  if (file.empty()) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::filesystem::path Resources::picturePath(const std::string& name) {
  if (!isPlainName(name)) return {};
  const auto pictures = Application::assetsPath() / "pictures";
  return firstExisting({pictures / (name + ".svg"), pictures / (name + ".png")});
}

std::filesystem::path Resources::soundPath(const std::string& name) {
  if (!isPlainName(name)) return {};
  return firstExisting({Application::assetsPath() / "sounds" / (name + ".wav")});
}

std::filesystem::path Resources::fontPath(const std::string& name) {
  if (!isPlainName(name)) return {};
  return firstExisting({Application::assetsPath() / "fonts" / name});
}

}  // namespace engine
