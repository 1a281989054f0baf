// The configuration file laid over the packaged one, of any content: a bad file gives an error
// line and leaves its values out, never a crash.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "core/Configuration.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = fuzz::dataFolder() / "overlay.conf";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
  }
  Configuration::load(file);
  for (const auto& [name, value] : Configuration::values()) {
    fuzz::require(!name.empty(), "every value has a name");
    fuzz::require(Configuration::get(name) == value, "lookups agree");
  }
  fuzz::emptyDataFolder();
  fuzz::forgetRecords();
  return 0;
}
