/*
 * Reads whole files, named either by a plain path or by a package location of the form that
 * assetLocation() builds. read() keeps only the entry name of such a location and looks it up in
 * the current assets folder.
 */
#include "platform/device/PackageFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "platform/device/Application.h"

namespace engine {
namespace {

constexpr std::string_view kJarPrefix = "jar:file://";
constexpr std::string_view kAssetsMark = "!/assets/";

PackageFile::Result readPlain(const std::filesystem::path& file) {
  std::error_code error;
  // A folder can be opened as a stream on Linux, so it is refused here. An empty file, by
  // contrast, is read as an empty text without an error.
  if (!std::filesystem::is_regular_file(file, error)) {
    return {std::nullopt, "Cannot read " + file.string() + ": no such file"};
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return {std::nullopt, "Cannot read " + file.string() + ": " + std::strerror(errno)};
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return {std::nullopt, "Cannot read " + file.string() + ": read error"};
  return {std::move(bytes), ""};
}

}  // namespace

std::string PackageFile::packagePath() { return Application::assetsPath().parent_path().string(); }

std::string PackageFile::assetLocation(const std::string& name) {
  return std::string(kJarPrefix) + packagePath() + std::string(kAssetsMark) + name;
}

PackageFile::Result PackageFile::read(const std::string& location) {
  if (location.rfind(kJarPrefix, 0) != 0) return readPlain(location);
  // The last mark counts, since the path before it might contain the same characters.
  const auto mark = location.rfind(kAssetsMark);
  if (mark == std::string::npos || mark < kJarPrefix.size()) {
    return {std::nullopt, "Not a package location: " + location};
  }
  const std::string name = location.substr(mark + kAssetsMark.size());
  // Only direct children of the assets folder can be named. Two dots are refused anywhere, so
  // "a..b" is too.
  if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos ||
      name.find('\\') != std::string::npos) {
    return {std::nullopt, "Refused package entry name: " + name};
  }
  return readPlain(Application::assetsPath() / name);
}

}  // namespace engine
