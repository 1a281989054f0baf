/*
 * Opens, pauses and shuts the shared mixer device, guided by one process-wide state. open() makes
 * a real attempt only from Closed, and its outcome, good or bad, stands until close(). release()
 * is final: no later call leaves Released.
 */
#include "platform/media/AudioDevice.h"

#include <SDL.h>

#include "platform/base/Debug.h"
#include "platform/device/Application.h"
#include "platform/media/Mixer.h"

namespace engine {
namespace {

enum class DeviceState { Closed, Open, Unavailable, Released };

DeviceState& deviceState() {
  static DeviceState current = DeviceState::Closed;
  return current;
}

}  // namespace

bool AudioDevice::open() {
  DeviceState& current = deviceState();
  // Repeated calls return the earlier outcome, so a failure is neither retried nor logged again.
  if (current != DeviceState::Closed) return current == DeviceState::Open;
  if (Application::isHeadless() || Application::config().mute) {
    current = DeviceState::Unavailable;
    return false;
  }
  if (!Mixer::load()) {
    Debug::LogWarning(std::string("No sound mixer, the game runs silent: ") + SDL_GetError());
    current = DeviceState::Unavailable;
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mixer::OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Debug::LogWarning(std::string("No audio device, the game runs silent: ") + SDL_GetError());
    current = DeviceState::Unavailable;
    return false;
  }
  Mixer::AllocateChannels(16);
  // Reserving one channel keeps channel 0 out of the mixer's automatic choice, so a sound effect
  // cannot take the speech channel.
  Mixer::ReserveChannels(1);
  current = DeviceState::Open;
  return true;
}

bool AudioDevice::isOpen() { return deviceState() == DeviceState::Open; }

void AudioDevice::setPaused(bool paused) {
  if (deviceState() != DeviceState::Open) return;
  if (paused) {
    Mixer::Pause(-1);
  } else {
    Mixer::Resume(-1);
  }
}

void AudioDevice::close() {
  if (deviceState() == DeviceState::Open) {
    Mixer::HaltChannel(-1);
    Mixer::CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  // Unavailable also returns to Closed, which lets a later open() try again.
  if (deviceState() != DeviceState::Released) deviceState() = DeviceState::Closed;
}

void AudioDevice::release() {
  if (deviceState() == DeviceState::Open) {
    // Every channel stops now, under the mixer's lock: no sound or speech buffer is read
    // after this, so they may be freed. The device's thread plays silence until the end.
    Mixer::HaltChannel(-1);
  }
  deviceState() = DeviceState::Released;
}

}  // namespace engine
