// The settings-file reader on text of any content, and the packs' key settings read from it:
// every failure is std::invalid_argument (or runtime_error) naming the file, never a crash.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/device/SettingsFile.h"
#include "questions/PackSettings.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(fuzz::text(data, size));
  try {
    for (const auto& entry : engine::SettingsFile::parse(text, "fuzz.conf")) {
      fuzz::require(!entry.name.empty() && entry.line >= 1, "an entry has a name and a line");
    }
  } catch (const std::invalid_argument& e) {
    fuzz::require(std::string(e.what()).rfind("fuzz.conf:", 0) == 0, "the error names the file");
  }
  try {
    const PackSettings settings = PackSettings::parse(text, "pack.conf");
    fuzz::require(settings.passphrase.size() == 12 && settings.salt.size() == 8, "checked settings");
    fuzz::require(PackSettings::parse(settings.toText(), "again").saltHex() == settings.saltHex(), "settings round trip");
  } catch (const std::invalid_argument& e) {
    fuzz::require(std::string(e.what()).rfind("pack.conf", 0) == 0, "the error names the file");
  }
  return 0;
}
