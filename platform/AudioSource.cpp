/*
 * Plays the source's clip through Audio; an empty clip plays nothing.
 */
#include "platform/AudioSource.h"

#include "platform/Audio.h"

namespace engine {

void AudioSource::Play() {
  if (!clip.empty()) Audio::play(clip);
}

}  // namespace engine
