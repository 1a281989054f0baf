#include "language/Idioma.h"

#include "platform/KeyValueStore.h"

using engine::KeyValueStore;

std::string Idioma::getIdioma() { return KeyValueStore::GetString(IDIOMA, ENGLISH); }

bool Idioma::isSavedIdioma() { return KeyValueStore::HasKey(IDIOMA); }
