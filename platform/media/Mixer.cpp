/*
 * Hands calls on to SDL_mixer functions that are looked up at run time instead of being linked in.
 * The first `load` fills one static table of function pointers, and the forwarders below go
 * through it. `functions` dereferences the table pointer unchecked, so `load` must have returned
 * true before any forwarder runs.
 */
#include "platform/media/Mixer.h"

#include <SDL_mixer.h>

#include "platform/base/SharedLibrary.h"

namespace engine {
namespace {

/// The functions the game calls, found in the loaded library.
struct Functions {
  // `decltype` does not evaluate its operand, so the header supplies the signature without the
  // program linking against the function.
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

/// The library's functions, loaded on the first call; null (with the SDL error set) when
/// the library is not there.
const Functions* loaded() {
  // Kept loaded until the process ends: its mixing thread may outlive every caller. The
  // name on Debian and most Linux systems, then the development link.
  static SharedLibrary library;
  // Built once: a failed lookup is kept as well, so later calls return null again without another
  // search for the library.
  static const auto table = loadTable<Functions>(
      library, {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"}, "sound", [](const SharedLibrary& l, Functions& f) {
        return l.find("Mix_OpenAudio", f.openAudio) && l.find("Mix_CloseAudio", f.closeAudio) &&
               l.find("Mix_QuerySpec", f.querySpec) && l.find("Mix_AllocateChannels", f.allocateChannels) &&
               l.find("Mix_ReserveChannels", f.reserveChannels) && l.find("Mix_LoadWAV_RW", f.loadWavRw) &&
               l.find("Mix_QuickLoad_RAW", f.quickLoadRaw) && l.find("Mix_FreeChunk", f.freeChunk) &&
               l.find("Mix_PlayChannelTimed", f.playChannelTimed) && l.find("Mix_HaltChannel", f.haltChannel) &&
               l.find("Mix_Pause", f.pause) && l.find("Mix_Resume", f.resume) && l.find("Mix_Playing", f.playing) &&
               l.find("Mix_GetChunk", f.getChunk);
      });
  if (table.error.empty()) return &table.functions;
  // Set on each failed call, as other SDL calls may have replaced the message since; "%s" keeps
  // percent signs in it literal.
  SDL_SetError("%s", table.error.c_str());
  return nullptr;
}

/// The functions, once `load` has succeeded.
const Functions& functions() { return *loaded(); }

// Set by `load` and read by `isLoaded`, which can thus answer without starting a load.
bool& wasLoaded() {
  static bool once = false;
  return once;
}

}  // namespace

bool Mixer::load() {
  if (loaded()) wasLoaded() = true;
  return wasLoaded();
}

bool Mixer::isLoaded() { return wasLoaded(); }

int Mixer::OpenAudio(int frequency, Uint16 format, int channels, int chunkSize) {
  return functions().openAudio(frequency, format, channels, chunkSize);
}
void Mixer::CloseAudio() { functions().closeAudio(); }
int Mixer::QuerySpec(int* frequency, Uint16* format, int* channels) {
  return functions().querySpec(frequency, format, channels);
}
int Mixer::AllocateChannels(int channels) { return functions().allocateChannels(channels); }
int Mixer::ReserveChannels(int channels) { return functions().reserveChannels(channels); }
// The 1 makes SDL_mixer close `source`, even when loading fails; if the file cannot be opened,
// SDL's own error is left for the caller.
Mix_Chunk* Mixer::LoadWAV(const char* file) {
  SDL_RWops* source = SDL_RWFromFile(file, "rb");
  return source ? functions().loadWavRw(source, 1) : nullptr;
}
// The chunk points into `memory` without a copy, so the buffer must outlive the chunk; `FreeChunk`
// does not release it.
Mix_Chunk* Mixer::QuickLoad_RAW(Uint8* memory, Uint32 length) { return functions().quickLoadRaw(memory, length); }
void Mixer::FreeChunk(Mix_Chunk* chunk) { functions().freeChunk(chunk); }
// `loops` counts repeats: 0 plays once, 2 plays three times. The -1 sets no time limit.
int Mixer::PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
  return functions().playChannelTimed(channel, chunk, loops, -1);
}
int Mixer::HaltChannel(int channel) { return functions().haltChannel(channel); }
void Mixer::Pause(int channel) { functions().pause(channel); }
void Mixer::Resume(int channel) { functions().resume(channel); }
int Mixer::Playing(int channel) { return functions().playing(channel); }
Mix_Chunk* Mixer::GetChunk(int channel) { return functions().getChunk(channel); }

}  // namespace engine
