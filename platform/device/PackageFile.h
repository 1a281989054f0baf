#pragma once

#include <optional>
#include <string>

namespace engine {

/// Reads files of the app package. A location is either a plain file path or the Android form
/// "jar:file://<package path>!/assets/<name>", which names a file at the top of the package's
/// assets; on the desktop that is `Application::assetsPath()/<name>`.
class PackageFile {
 public:
  /// The outcome of a read: the bytes, or nothing and an error text.
  struct Result {
    std::optional<std::string> bytes;
    std::string error;
  };

  /// The path of the installed app package (on the desktop, the folder holding the assets).
  static std::string packagePath();
  /// "jar:file://" + packagePath() + "!/assets/" + name.
  static std::string assetLocation(const std::string& name);
  /// Reads the whole file at `location`. An asset name with ".." or a folder part is refused.
  static Result read(const std::string& location);
};

}  // namespace engine
