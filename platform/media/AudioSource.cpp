/*
 * Plays the component's clip through Audio, unless clip is empty.
 */
#include "platform/media/AudioSource.h"

#include "platform/media/Audio.h"

namespace engine {

void AudioSource::Play() {
  if (!clip.empty()) Audio::play(clip);
}

}  // namespace engine
