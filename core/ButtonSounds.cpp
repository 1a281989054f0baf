/*
 * Hooks one shared press sound to the buttons below this object, once at start.
 */
#include "core/ButtonSounds.h"

#include <algorithm>

#include "language/TextToSpeechOrvel.h"
#include "platform/engine/GameObject.h"
#include "platform/media/Audio.h"

void ButtonSounds::Start() {
  for (engine::Button* button : gameObject().GetComponentsInChildren<engine::Button>(true)) {
    // Compares by identity; an empty `except` list excludes nothing.
    bool excluded = std::any_of(except.begin(), except.end(), [button](const auto& ref) { return ref.get() == button; });
    if (!excluded) button->onClick.AddListener(&ButtonSounds::playPress);
  }
}

void ButtonSounds::playPress() {
  // The switch is read at each press, so a change takes effect at once.
  if (TextToSpeechOrvel::isSound()) engine::Audio::play("button");
}
