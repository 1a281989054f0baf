#include "platform/media/Mixer.h"

#include <SDL_mixer.h>

#include "platform/base/SharedLibrary.h"

namespace engine {
namespace {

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

}  // namespace

bool Mixer::load() {
  if (isLoaded()) return true;
  static SharedLibrary library;
  if (!library.open({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"})) {
    SDL_SetError("%s", library.error().c_str());
    return false;
  }
  Functions found;
  const bool complete =
      library.find("Mix_OpenAudio", found.openAudio) && library.find("Mix_CloseAudio", found.closeAudio) &&
      library.find("Mix_QuerySpec", found.querySpec) && library.find("Mix_AllocateChannels", found.allocateChannels) &&
      library.find("Mix_ReserveChannels", found.reserveChannels) && library.find("Mix_LoadWAV_RW", found.loadWavRw) &&
      library.find("Mix_QuickLoad_RAW", found.quickLoadRaw) && library.find("Mix_FreeChunk", found.freeChunk) &&
      library.find("Mix_PlayChannelTimed", found.playChannelTimed) &&
      library.find("Mix_HaltChannel", found.haltChannel) && library.find("Mix_Pause", found.pause) &&
      library.find("Mix_Resume", found.resume) && library.find("Mix_Playing", found.playing) &&
      library.find("Mix_GetChunk", found.getChunk);
  if (!complete) {
    SDL_SetError("SDL_mixer lacks a function the game calls");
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
