/*
 * Speaks plain texts and translated tags through the device's speech service, subject to a stored
 * on/off switch. read and readTraduccion test the switch and then either speak or silence what is
 * playing. speak initialises again before each text, so the service is given the locale of the
 * language in use at that moment. The component's callbacks initialise at the start, pump the
 * service on each update and shut it down on quit.
 */
#include "language/TextToSpeechOrvel.h"

#include "language/Idioma.h"
#include "platform/device/KeyValueStore.h"
#include "platform/media/SpeechService.h"

using engine::KeyValueStore;
using engine::SpeechService;

// A missing key reads as 0, so speech stays off until saveSound(true) has been called.
bool TextToSpeechOrvel::isSound() { return KeyValueStore::GetInt(SO, 0) == 1; }

void TextToSpeechOrvel::saveSound(bool isSound) { KeyValueStore::SetInt(SO, isSound ? 1 : 0); }

std::string TextToSpeechOrvel::getIdioma() {
  const std::string code = Idioma::getIdioma();
  if (code == Idioma::SPANISH || code == Idioma::CATALAN) return "es-ES";
  if (code == Idioma::ITALIAN) return "it-IT";
  if (code == Idioma::HUNGARY) return "hu-HU";
  if (code == Idioma::FRENCH) return "fr-FR";
  if (code == Idioma::GERMAN) return "de-DE";
  if (code == Idioma::PORTUGUESE) return "pt-PT";
  return "en-GB";
}

void TextToSpeechOrvel::inicializeSpeaker() {
  if (isSound()) SpeechService::current().initialise(getIdioma(), SPEECH_ENGINE);
}

void TextToSpeechOrvel::speak(const std::string& txt) {
  inicializeSpeaker();
  // Stopping first makes the new text replace the current speech instead of waiting behind it.
  SpeechService::current().stop();
  SpeechService::current().queue(txt);
}

void TextToSpeechOrvel::read(const std::string& txt) {
  if (isSound()) {
    speak(txt);
  } else {
    stop();
  }
}

void TextToSpeechOrvel::readTraduccion(const std::string& tag) {
  if (isSound()) {
    speak(Idioma::getText(tag));
  } else {
    stop();
  }
}

void TextToSpeechOrvel::stop() { SpeechService::current().stop(); }

void TextToSpeechOrvel::Start() { inicializeSpeaker(); }

void TextToSpeechOrvel::Update() { SpeechService::current().pump(); }

void TextToSpeechOrvel::OnApplicationQuit() { SpeechService::current().shutdown(); }
