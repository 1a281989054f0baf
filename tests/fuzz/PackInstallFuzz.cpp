// Installing a pack archive of any content into the data folder: afterwards the folder holds at
// most the database the game installs, no partial file, and nothing appeared outside it.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>

#include "questions/QuestionPack.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bool installed = false;
  try {
    const std::uint64_t bytes = QuestionPack::install(fuzz::text(data, size), "EN", fuzz::dataFolder());
    fuzz::require(bytes <= QuestionPack::limits().maxEntryBytes, "the installed database is within the limit");
    installed = true;
  } catch (const std::exception&) {
  }
  const auto database = fuzz::dataFolder() / "EN.rar";
  fuzz::require(std::filesystem::exists(database) == installed, "a database exactly when the installation says so");
  fuzz::require(fuzz::filesOutside({"EN.rar"}).empty(), "nothing but the database is written");
  fuzz::emptyDataFolder();
  fuzz::forgetRecords();
  return 0;
}
