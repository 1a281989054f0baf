/*
 * Plays named sounds from chunks that this object owns and frees. `play` looks a chunk up by name,
 * loading it on first use, and starts it on a free channel. Failed loads are cached as null, so
 * they are not tried again.
 */
#include "platform/media/SoundPlayer.h"


#include "platform/base/Debug.h"
#include "platform/device/Resources.h"
#include "platform/media/Audio.h"
#include "platform/media/AudioDevice.h"
#include "platform/media/Mixer.h"

namespace engine {

SoundPlayer::~SoundPlayer() {
  if (AudioDevice::isOpen()) {
    // A chunk must not be freed while a channel still plays it.
    int channels = Mixer::AllocateChannels(-1);
    for (int channel = 0; channel < channels; ++channel) {
      // The playing test comes first because a halted channel can still report its last chunk.
      Mix_Chunk* playing = Mixer::Playing(channel) ? Mixer::GetChunk(channel) : nullptr;
      if (!playing) continue;
      for (const auto& [name, loaded] : chunks_) {
        if (loaded == playing) Mixer::HaltChannel(channel);
      }
    }
  }
  for (auto& [name, loaded] : chunks_) {
    if (loaded) Mixer::FreeChunk(loaded);
  }
}

Mix_Chunk* SoundPlayer::chunk(const std::string& name) {
  if (auto found = chunks_.find(name); found != chunks_.end()) return found->second;
  Mix_Chunk* loaded = nullptr;
  auto file = Resources::soundPath(name);
  if (file.empty()) {
    Debug::LogWarning("Sound " + name + " is missing from the assets, it stays silent");
  } else if (!(loaded = Mixer::LoadWAV(file.c_str()))) {
    Debug::LogWarning("Sound " + name + " cannot be read, it stays silent: " + SDL_GetError());
  }
  chunks_.emplace(name, loaded);
  return loaded;
}

int SoundPlayer::play(const std::string& name) {
  // Tested before `chunk`, as a load tried with the device closed would fail and be cached as
  // silent for good.
  if (!AudioDevice::isOpen()) return -1;
  Mix_Chunk* sound = chunk(name);
  if (!sound) return -1;
  // -1 picks a free channel among the unreserved ones, so never the speech channel.
  return Mixer::PlayChannel(-1, sound, 0);
}

void SoundPlayer::install() {
  // The callback holds a bare `this`, so the player must live as long as it stays installed.
  Audio::setPlayer([this](const std::string& name) { play(name); });
}

}  // namespace engine
