// The settings store opened on a file of any content: it never crashes, never writes outside
// the data folder, and a value written after the open reads back after the store is opened
// again.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "platform/device/KeyValueStore.h"
#include "tests/fuzz/FuzzSupport.h"

using engine::KeyValueStore;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = fuzz::dataFolder() / "settings.db";
  KeyValueStore::close();
  fuzz::emptyDataFolder();
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  KeyValueStore::open(file);
  KeyValueStore::GetInt("game_coins", 0);
  KeyValueStore::GetFloat("volume", 1.0f);
  KeyValueStore::GetString("IDIOMA", "en");
  KeyValueStore::GetAsText("maxLevel5");
  KeyValueStore::takeDamageNotice();
  KeyValueStore::SetInt("game_coins", 1234);
  KeyValueStore::SetString("IDIOMA", "ca");
  KeyValueStore::close();
  KeyValueStore::open(file);
  fuzz::require(KeyValueStore::GetInt("game_coins", 0) == 1234, "a written value reads back");
  fuzz::require(KeyValueStore::GetString("IDIOMA", "") == "ca", "a written text reads back");
  KeyValueStore::close();
  for (const auto& name : fuzz::filesOutside({})) {
    fuzz::require(name.rfind("a/b/data/settings.db", 0) == 0, "only the store and its moved-aside copies");
  }
  fuzz::emptyDataFolder();
  fuzz::forgetRecords();
  return 0;
}
