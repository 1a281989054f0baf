/*
 * Keeps the chosen language code in the key-value store and a static tag-to-text table in memory.
 * Saving a code rereads the table from the resource, whose header line decides which column is
 * used. A language change then refreshes the active text scripts, so labels and buttons follow
 * without reopening the scene. Lookups read the resource themselves while the table is still
 * empty.
 */
#include "language/Idioma.h"

#include <string_view>
#include <vector>

#include "language/DialogChangeLanguage.h"
#include "language/TextScript.h"
#include "platform/device/Application.h"
#include "platform/device/KeyValueStore.h"
#include "platform/device/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "toolkit/Utf8.h"

using engine::KeyValueStore;

namespace {

/// Lines of the text, broken at LF, CR LF or CR.
std::vector<std::string_view> splitLines(std::string_view text) {
  // The views point into the caller's text, which must outlive them. Empty lines in the middle are
  // kept, but a final line break adds no empty line.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    // Steps over the LF of a CR LF pair, which would otherwise count as a second, empty line.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Gives at least one cell, even for an empty line. Empty cells are kept so that columns stay
// aligned: "a", tab, tab, "b" gives three cells.
std::vector<std::string_view> splitCells(std::string_view line) {
  std::vector<std::string_view> cells;
  std::size_t start = 0;
  while (true) {
    std::size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) {
      cells.push_back(line.substr(start));
      return cells;
    }
    cells.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

/// The interface language a first start picks for a device language.
std::string codeForSystemLanguage(const std::string& systemLanguage) {
  // Cuts off region and encoding, so "pt-BR" and "pt_BR.UTF-8" both become "pt"; without a
  // separator the whole text is used.
  const std::string code = lowerAscii(systemLanguage.substr(0, systemLanguage.find_first_of("-_.@")));
  for (const char* kept : {Idioma::CATALAN, Idioma::ENGLISH, Idioma::FRENCH, Idioma::GERMAN, Idioma::HUNGARY,
                           Idioma::ITALIAN, Idioma::PORTUGUESE, Idioma::ROMANES, Idioma::RUSSIAN}) {
    if (code == kept) return kept;
  }
  return Idioma::SPANISH;
}

}  // namespace

std::string Idioma::getIdioma() { return KeyValueStore::GetString(IDIOMA, ENGLISH); }

bool Idioma::isLanguageCode(const std::string& code) {
  for (const char* known : {ENGLISH, FRENCH, SPANISH, GERMAN, CATALAN, ITALIAN, PORTUGUESE, DUTCH, HUNGARY, RUSSIAN,
                            ROMANES, POLONES, THAILANDES, NORUEG}) {
    if (code == known) return true;
  }
  return false;
}

bool Idioma::isSavedIdioma() { return KeyValueStore::HasKey(IDIOMA); }

void Idioma::saveIdioma(const std::string& idioma) {
  // Stored before the table is read, because the reading picks its column by the stored code.
  KeyValueStore::SetString(IDIOMA, idioma);
  updateTranslations();
}

void Idioma::saveIdioma() {
  changeLanguageStatic(codeForSystemLanguage(engine::Application::systemLanguage()));
  // The language dialog's opening button was filled in before this first choice too.
  std::vector<DialogChangeLanguage*> dialogs;
  // The walk only collects the dialogs; they are changed after it has ended. The static
  // parameterless change above has already stored the code that setFlag reads.
  engine::Engine::forEachActiveComponent([&](engine::Component& component) {
    if (auto* dialog = dynamic_cast<DialogChangeLanguage*>(&component)) dialogs.push_back(dialog);
  });
  for (DialogChangeLanguage* dialog : dialogs) dialog->setFlag();
}

void Idioma::updateTranslations() {
  std::optional<std::string> resource = engine::Resources::LoadText(stringName);
  if (resource) updateTranslations(*resource);
}

void Idioma::updateTranslations(const std::string& resource) {
  // The cleaned text is held in a local because the lines and cells below are views into it; what
  // goes into the table is copied.
  const std::string text = Utf8::sanitize(resource);
  const std::vector<std::string_view> lines = splitLines(text);
  if (lines.empty()) return;
  const auto column = static_cast<std::size_t>(getPosicioIdioma(std::string(lines[0]), getIdioma()));
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string_view> cells = splitCells(lines[i]);
    // A row too short for the column is skipped, so its tag keeps any earlier text. Only the tag
    // is trimmed; the text keeps its spaces.
    if (cells.size() > column) translations[Utf8::trim(cells[0])] = std::string(cells[column]);
  }
}

std::string Idioma::getText(const std::string& tag) {
  if (translations.empty()) updateTranslations();
  std::string result = tag;
  // A blank translation counts as missing, so the tag shows up instead of an empty label.
  if (auto found = translations.find(tag); found != translations.end() && !Utf8::isBlank(found->second)) {
    result = found->second;
  }
  return Utf8::replaceAll(result, "<br>", "\n");
}

std::string Idioma::getTextUp(const std::string& tag) { return Utf8::toUpper(getText(tag)); }

int Idioma::getPosicioIdioma(const std::string& txt, const std::string& idioma) {
  const std::vector<std::string_view> cells = splitCells(txt);
  const std::string wanted = lowerAscii(idioma);
  // Starts at 1 because column 0 holds the tags. With a header of "tag", "es", "en", the code "EN"
  // gives 2 and an unlisted "fr" falls back to 1.
  for (std::size_t i = 1; i < cells.size(); ++i) {
    if (lowerAscii(cells[i]) == wanted) return static_cast<int>(i);
  }
  return 1;
}

void Idioma::changeLanguageStatic(const std::string& lang) {
  // The new table must be in place before any script refreshes its text.
  saveIdioma(lang);
  std::vector<TextScript*> labels;
  std::vector<TextScript*> buttons;
  // Scripts are gathered first and refreshed after the walk, labels before buttons. A script whose
  // object has both a Text and a Button is in both lists and is refreshed twice.
  engine::Engine::forEachActiveComponent([&](engine::Component& component) {
    auto* script = component.GetComponent<TextScript>();
    if (!script) return;
    if (dynamic_cast<engine::Text*>(&component)) labels.push_back(script);
    if (dynamic_cast<engine::Button*>(&component)) buttons.push_back(script);
  });
  for (TextScript* script : labels) script->setLenguage();
  for (TextScript* script : buttons) script->setLenguage();
}

void Idioma::changeLanguage(const std::string& lang) { changeLanguageStatic(lang); }

// Rereads the table for the stored code at each start, even when it is already filled.
void Idioma::Start() { updateTranslations(); }
