#pragma once

namespace engine {

/// The sound device shared by sound effects and speech (SDL_mixer). It is opened only in
/// window mode without --mute; when no device can be opened the game runs silent and says
/// so once in the log. Channel 0 is reserved for speech.
class AudioDevice {
 public:
  static constexpr int kSpeechChannel = 0;

  /// Opens the device once; true when sound can be heard.
  static bool open();
  static bool isOpen();
  /// Holds every sound where it stands (the application is paused), or lets them go on.
  static void setPaused(bool paused);
  static void close();
};

}  // namespace engine
