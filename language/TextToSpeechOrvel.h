#pragma once

#include <string>

#include "platform/engine/Component.h"

/// Speech output: the player's sound switch, the speech locale of the interface language
/// and the texts spoken through the device's speech service. The static operations work
/// whether or not a component exists.
class TextToSpeechOrvel : public engine::Component {
 public:
  /// Settings key of the sound switch: on only when it holds 1.
  static constexpr const char* SO = "sonido";
  /// The speech engine asked for at every initialisation.
  static constexpr const char* SPEECH_ENGINE = "com.google.android.tts";

  static bool isSound();
  /// Stores 1 (on) or 0 (off).
  static void saveSound(bool isSound);
  /// The speech locale for the interface language ("ca" is spoken as "es-ES", the
  /// languages without a voice of their own as "en-GB").
  static std::string getIdioma();
  /// With sound on, initialises the speech service with the current locale.
  static void inicializeSpeaker();
  /// Initialises, cuts off any speech in progress and queues `txt`.
  static void speak(const std::string& txt);
  /// With sound on speaks `txt`; otherwise stops any speech in progress.
  static void read(const std::string& txt);
  /// With sound on speaks the translation of `tag`; otherwise stops any speech in progress.
  static void readTraduccion(const std::string& tag);
  static void stop();

  void Start() override;
  /// Starts synthesised speech on the main thread.
  void Update() override;
  void OnApplicationQuit() override;
};
