#pragma once

#include <map>
#include <string>

#include "platform/engine/Component.h"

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

  /// Tag to text for the language read last. Readings add and overwrite entries; nothing
  /// removes them, so a tag missing from a later reading keeps its earlier text.
  static inline std::map<std::string, std::string> translations;

  /// The stored code, "en" when none is stored.
  static std::string getIdioma();
  /// True for the fourteen codes above (exactly, in lower case).
  static bool isLanguageCode(const std::string& code);
  static bool isSavedIdioma();
  /// Stores `idioma` and reads the translation table for it.
  static void saveIdioma(const std::string& idioma);
  /// Stores the code for the device language (ca, en, fr, de, hu, it, pt, ro and ru are
  /// kept, every other language gives "es") as a language change, so that labels shown
  /// before the first start chose a language follow at once (and the language dialog's
  /// opening button shows the chosen language).
  static void saveIdioma();
  /// Reads the resource "string" for the current code into the table; a missing resource
  /// leaves the table as it was.
  static void updateTranslations();
  /// Reads the text `resource`, in the form of the resource "string", into the table.
  static void updateTranslations(const std::string& resource);
  /// The current language's text for `tag`, or the tag itself when it has none; "<br>"
  /// becomes a line break.
  static std::string getText(const std::string& tag);
  /// `getText(tag)` in upper case.
  static std::string getTextUp(const std::string& tag);
  /// The column of `idioma` in the header line `txt` (case-insensitive), 1 when none names it.
  static int getPosicioIdioma(const std::string& txt, const std::string& idioma);
  /// Stores `lang`, reads its table and refreshes the active labels and buttons that carry
  /// a `TextScript`.
  static void changeLanguageStatic(const std::string& lang);

  /// `changeLanguageStatic(lang)`, for binding to a control.
  void changeLanguage(const std::string& lang);
  void Start() override;
};
