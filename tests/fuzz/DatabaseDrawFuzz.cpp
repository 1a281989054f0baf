// Opening an installed question database of any content and drawing from it at every
// difficulty, then shuffling what was drawn: failures are exceptions, the work is bounded, and
// the file is only read (nothing is written beside it).
#include <cstddef>
#include <cstdint>
#include <exception>
#include <fstream>
#include <optional>

#include "questions/DataBaseAccess.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = fuzz::dataFolder() / "EN.rar";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    DataBaseAccess::Connection connection = DataBaseAccess::open(file);
    for (int d = 1; d <= 3; ++d) {
      std::optional<preguntes> row = DataBaseAccess::drawRow(connection.get(), d);
      if (!row) continue;
      try {
        row->shufleQuestion();
      } catch (const std::exception&) {
      }
    }
  } catch (const std::exception&) {
  }
  fuzz::require(fuzz::filesOutside({"EN.rar"}).empty(), "the database is only read");
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  fuzz::require(static_cast<std::size_t>(in.tellg()) == size, "the file is unchanged");
  fuzz::emptyDataFolder();
  fuzz::forgetRecords();
  return 0;
}
