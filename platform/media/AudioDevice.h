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
  /// Closes the device; it may be opened again.
  static void close();
  /// For the end of the process: stops every sound at once and leaves the device open for
  /// the system to close with the process. Closing it here would wait for the device's
  /// thread to play out what it holds, about two buffers (50 ms). Nothing is heard after
  /// this and the device does not open again.
  static void release();
};

}  // namespace engine
