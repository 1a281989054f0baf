#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// Which kind of SDL renderer the window draws with. Only an accelerated renderer, once
/// made, tells whether its GL driver draws on the CPU (Mesa's llvmpipe on a machine without
/// a graphics driver or on a virtual display), and there SDL's software renderer costs
/// several times less. Making one to throw it away costs more than the rest of the start,
/// so the decision is taken once and remembered in the cache folder together with the
/// conditions it holds for (video driver, display, graphics devices, SDL version); it is
/// taken again only when those change. Without any graphics device no GL driver can draw
/// off the CPU, so there is nothing to try.
class RendererChoice {
 public:
  enum class Kind { Software, Accelerated };

  /// "software" or "accelerated".
  static const char* name(Kind kind);
  /// The kind named "software" or "accelerated"; nothing for another name.
  static std::optional<Kind> parse(const std::string& name);

  /// The conditions a decision taken now holds for, as one line. SDL's video must be running.
  static std::string conditions();
  /// True when the machine has a device a GL driver could draw on (a render node under
  /// /dev/dri, or NVIDIA's own device).
  static bool hasGraphicsDevice();
  /// Where the device nodes are looked for: /dev, unless a test shows another machine.
  static void setDeviceFolder(const std::filesystem::path& folder);

  /// The decision remembered in `file` for `conditions`; nothing when there is none, the
  /// file cannot be read, or it was taken under other conditions.
  static std::optional<Kind> remembered(const std::filesystem::path& file, const std::string& conditions);
  /// Remembers `kind` for `conditions` in `file`, replacing what was there; false (and a
  /// warning in the log) when it cannot be written, which only costs the next start a check.
  static bool remember(const std::filesystem::path& file, const std::string& conditions, Kind kind);
  /// Where the window keeps its decision: "renderer" in the cache folder.
  static std::filesystem::path file();
};

}  // namespace engine
