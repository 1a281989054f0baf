#pragma once

#include <SDL.h>

struct Mix_Chunk;

namespace engine {

/// SDL_mixer, loaded when the sound device first opens rather than with the program: the
/// library and its codecs' libraries (some thirty) would cost every start a few
/// milliseconds before its first frame, for sound that is heard only later. The functions
/// are SDL_mixer's own, under their names without "Mix_"; they may be called once `load`
/// has succeeded.
class Mixer {
 public:
  /// Loads the library once; false (with the SDL error set) when it is not there.
  static bool load();
  static bool isLoaded();

  static int OpenAudio(int frequency, Uint16 format, int channels, int chunkSize);
  static void CloseAudio();
  static int QuerySpec(int* frequency, Uint16* format, int* channels);
  static int AllocateChannels(int channels);
  static int ReserveChannels(int channels);
  static Mix_Chunk* LoadWAV(const char* file);
  static Mix_Chunk* QuickLoad_RAW(Uint8* memory, Uint32 length);
  static void FreeChunk(Mix_Chunk* chunk);
  static int PlayChannel(int channel, Mix_Chunk* chunk, int loops);
  static int HaltChannel(int channel);
  static void Pause(int channel);
  static void Resume(int channel);
  static int Playing(int channel);
  static Mix_Chunk* GetChunk(int channel);
};

}  // namespace engine
