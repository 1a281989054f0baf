#pragma once

#include <functional>
#include <string>

namespace engine {

/// Plays named sounds from the assets (sounds/NAME.wav). Every request is recorded in the
/// outbox; the window backend makes it heard unless muted or without an audio device.
class Audio {
 public:
  static void play(const std::string& name);
  /// Installed by a backend that can make sound.
  static void setPlayer(std::function<void(const std::string&)> player);
};

}  // namespace engine
