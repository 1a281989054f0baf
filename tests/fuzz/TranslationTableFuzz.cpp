// The translation table read from a resource of any content, then looked up.
#include <cstddef>
#include <cstdint>
#include <string>

#include "language/Idioma.h"
#include "platform/device/KeyValueStore.h"
#include "tests/fuzz/FuzzSupport.h"
#include "toolkit/Utf8.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUp();
  // Stored once for the whole run; it is the same language code the column check below asks for.
  engine::KeyValueStore::SetString(Idioma::IDIOMA, "ca");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string resource(fuzz::text(data, size));
  // The table is shared by all inputs, so it is emptied first to keep entries of an earlier input
  // out of the checks.
  Idioma::translations.clear();
  Idioma::updateTranslations(resource);
  // Without a line end, find_first_of gives npos and the whole resource counts as the header.
  const std::string header = resource.substr(0, resource.find_first_of("\r\n"));
  const int column = Idioma::getPosicioIdioma(header, "ca");
  fuzz::require(column >= 1, "a column is always found");
  for (const auto& [tag, text] : Idioma::translations) {
    fuzz::require(Utf8::isValid(tag) && Utf8::isValid(text), "the table holds valid UTF-8");
  }
  for (const char* tag : {"OK", "share", "no_coins2", "compartir_punts", ""}) {
    fuzz::require(Utf8::isValid(Idioma::getText(tag)), "a lookup gives valid UTF-8");
    Idioma::getTextUp(tag);
  }
  // Looks up a tag that came from the input itself; the check keeps begin() from being
  // dereferenced on an empty table.
  if (!Idioma::translations.empty()) Idioma::getTextUp(Idioma::translations.begin()->first);
  Idioma::translations.clear();
  fuzz::forgetRecords();
  return 0;
}
