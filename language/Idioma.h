#pragma once

#include <map>
#include <string>

#include "platform/Component.h"

/// The interface language and the translation table. The language is one of fourteen
/// two-letter codes stored under "IDIOMA"; texts are looked up by tag in the packaged
/// tab-separated resource "string", one column per language.
class Idioma : public engine::Component {
 public:
  static constexpr const char* ENGLISH = "en";
  static constexpr const char* FRENCH = "fr";
  static constexpr const char* SPANISH = "es";
  static constexpr const char* GERMAN = "de";
  static constexpr const char* CATALAN = "ca";
  static constexpr const char* ITALIAN = "it";
  static constexpr const char* PORTUGUESE = "pt";
  static constexpr const char* DUTCH = "nl";
  static constexpr const char* HUNGARY = "hu";
  static constexpr const char* RUSSIAN = "ru";
  static constexpr const char* ROMANES = "ro";
  static constexpr const char* POLONES = "pl";
  static constexpr const char* THAILANDES = "th";
  static constexpr const char* NORUEG = "no";

  static constexpr const char* IDIOMA = "IDIOMA";
  static constexpr const char* stringName = "string";

  /// The stored code, "en" when none is stored.
  static std::string getIdioma();
  static bool isSavedIdioma();
};
