#include "platform/media/Mixer.h"

#include <SDL_mixer.h>

namespace engine {
namespace {

/// The library's name on Debian and most Linux systems, then the development link.
constexpr const char* kLibraries[] = {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"};

/// The functions the game calls, found in the loaded library.
struct Functions {
  decltype(&::Mix_OpenAudio) openAudio = nullptr;
  decltype(&::Mix_CloseAudio) closeAudio = nullptr;
  decltype(&::Mix_QuerySpec) querySpec = nullptr;
  decltype(&::Mix_AllocateChannels) allocateChannels = nullptr;
  decltype(&::Mix_ReserveChannels) reserveChannels = nullptr;
  decltype(&::Mix_LoadWAV_RW) loadWavRw = nullptr;
  decltype(&::Mix_QuickLoad_RAW) quickLoadRaw = nullptr;
  decltype(&::Mix_FreeChunk) freeChunk = nullptr;
  decltype(&::Mix_PlayChannelTimed) playChannelTimed = nullptr;
  decltype(&::Mix_HaltChannel) haltChannel = nullptr;
  decltype(&::Mix_Pause) pause = nullptr;
  decltype(&::Mix_Resume) resume = nullptr;
  decltype(&::Mix_Playing) playing = nullptr;
  decltype(&::Mix_GetChunk) getChunk = nullptr;
};

Functions& functions() {
  static Functions found;
  return found;
}

template <typename F>
bool find(void* library, const char* name, F& into) {
  into = reinterpret_cast<F>(SDL_LoadFunction(library, name));
  return into != nullptr;
}

}  // namespace

bool Mixer::load() {
  if (isLoaded()) return true;
  void* library = nullptr;
  for (const char* name : kLibraries) {
    if ((library = SDL_LoadObject(name))) break;
  }
  if (!library) return false;
  Functions found;
  const bool complete =
      find(library, "Mix_OpenAudio", found.openAudio) && find(library, "Mix_CloseAudio", found.closeAudio) &&
      find(library, "Mix_QuerySpec", found.querySpec) &&
      find(library, "Mix_AllocateChannels", found.allocateChannels) &&
      find(library, "Mix_ReserveChannels", found.reserveChannels) && find(library, "Mix_LoadWAV_RW", found.loadWavRw) &&
      find(library, "Mix_QuickLoad_RAW", found.quickLoadRaw) && find(library, "Mix_FreeChunk", found.freeChunk) &&
      find(library, "Mix_PlayChannelTimed", found.playChannelTimed) &&
      find(library, "Mix_HaltChannel", found.haltChannel) && find(library, "Mix_Playing", found.playing) &&
      find(library, "Mix_GetChunk", found.getChunk);
  if (!complete) {
    SDL_UnloadObject(library);
    return false;
  }
  // Kept loaded until the process ends: its mixing thread may outlive every caller.
  functions() = found;
  return true;
}

bool Mixer::isLoaded() { return functions().openAudio != nullptr; }

int Mixer::OpenAudio(int frequency, Uint16 format, int channels, int chunkSize) {
  return functions().openAudio(frequency, format, channels, chunkSize);
}
void Mixer::CloseAudio() { functions().closeAudio(); }
int Mixer::QuerySpec(int* frequency, Uint16* format, int* channels) {
  return functions().querySpec(frequency, format, channels);
}
int Mixer::AllocateChannels(int channels) { return functions().allocateChannels(channels); }
int Mixer::ReserveChannels(int channels) { return functions().reserveChannels(channels); }
Mix_Chunk* Mixer::LoadWAV(const char* file) {
  SDL_RWops* source = SDL_RWFromFile(file, "rb");
  return source ? functions().loadWavRw(source, 1) : nullptr;
}
Mix_Chunk* Mixer::QuickLoad_RAW(Uint8* memory, Uint32 length) { return functions().quickLoadRaw(memory, length); }
void Mixer::FreeChunk(Mix_Chunk* chunk) { functions().freeChunk(chunk); }
int Mixer::PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
  return functions().playChannelTimed(channel, chunk, loops, -1);
}
int Mixer::HaltChannel(int channel) { return functions().haltChannel(channel); }
void Mixer::Pause(int channel) { functions().pause(channel); }
void Mixer::Resume(int channel) { functions().resume(channel); }
int Mixer::Playing(int channel) { return functions().playing(channel); }
Mix_Chunk* Mixer::GetChunk(int channel) { return functions().getChunk(channel); }

}  // namespace engine
