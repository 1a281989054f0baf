#pragma once

#include <string>
#include <unordered_map>

struct Mix_Chunk;

namespace engine {

/// Makes named sound effects heard (assets/sounds/NAME.wav) on the shared audio device, on
/// any free channel except the one reserved for speech. Sounds load on first use and stay
/// loaded; a missing sound is reported once and stays silent.
class SoundPlayer {
 public:
  SoundPlayer() = default;
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  /// Plays the sound NAME once; the channel it plays on, or -1 when nothing is heard (no
  /// audio device, a missing or unreadable sound, every channel busy).
  int play(const std::string& name);
  /// Makes `Audio::play` use this player (until another one, or none, is installed).
  void install();

 private:
  Mix_Chunk* chunk(const std::string& name);
  std::unordered_map<std::string, Mix_Chunk*> chunks_;  ///< null: missing, already reported
};

}  // namespace engine
