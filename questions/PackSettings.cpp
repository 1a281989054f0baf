/*
 * Keeps the pass phrase and salt for the question packs and decides which pair is in force. Text
 * from a file goes through parse and then make, which checks the values, so load and current
 * accept the same settings. A single process-wide State holds both the override set by use and the
 * last packaged file read.
 */
#include "questions/PackSettings.h"

#include <stdexcept>

#include "platform/device/PackageFile.h"
#include "platform/device/SettingsFile.h"

namespace {

struct State {
  std::optional<PackSettings> override;
  std::string cachedLocation;
  std::optional<PackSettings> cached;
};

State& state() {
  static State current;
  return current;
}

// Gives 0 to 15, or -1 for a character that is not a hexadecimal digit, which make turns into an
// exception.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

PackSettings PackSettings::make(const std::string& passphrase, const std::string& saltHex) {
  if (passphrase.size() != 12) throw std::invalid_argument("the pass phrase must have 12 characters");
  for (char c : passphrase) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')) {
      throw std::invalid_argument("the pass phrase may hold only ASCII letters and underscores");
    }
  }
  if (saltHex.size() != 16) throw std::invalid_argument("the salt must be 16 hexadecimal digits");
  PackSettings settings;
  settings.passphrase = passphrase;
  for (std::size_t i = 0; i < saltHex.size(); i += 2) {
    const int high = hexDigit(saltHex[i]);
    const int low = hexDigit(saltHex[i + 1]);
    if (high < 0 || low < 0) throw std::invalid_argument("the salt must be 16 hexadecimal digits");
    // Two digits make one byte: "a3" gives 10 * 16 + 3 = 163, so 16 digits give 8 bytes.
    settings.salt.push_back(static_cast<unsigned char>(high * 16 + low));
  }
  return settings;
}

PackSettings PackSettings::parse(const std::string& text, const std::string& origin) {
  // Optionals tell a missing setting from an empty one; an empty value gets as far as make and
  // fails its length check there.
  std::optional<std::string> passphrase;
  std::optional<std::string> salt;
  for (const auto& entry : engine::SettingsFile::parse(text, origin)) {
    if (entry.name == "passphrase") {
      passphrase = entry.value;
    } else if (entry.name == "salt") {
      salt = entry.value;
    } else {
      throw std::invalid_argument(origin + ":" + std::to_string(entry.line) + ": unknown setting \"" + entry.name +
                                  "\"");
    }
  }
  if (!passphrase || !salt) throw std::invalid_argument(origin + ": needs both passphrase and salt");
  try {
    return make(*passphrase, *salt);
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument(origin + ": " + e.what());
  }
}

PackSettings PackSettings::load(const std::filesystem::path& file) {
  const auto read = engine::PackageFile::read(file.string());
  if (!read.bytes) throw std::runtime_error(read.error);
  return parse(*read.bytes, file.string());
}

const PackSettings& PackSettings::current() {
  State& now = state();
  if (now.override) return *now.override;
  const std::string location = engine::PackageFile::assetLocation(fileName);
  if (!now.cached || now.cachedLocation != location) {
    // Dropped before the read, so that a failure leaves no settings of the former folder behind
    // and the next call reads again.
    now.cached.reset();
    const auto read = engine::PackageFile::read(location);
    if (!read.bytes) throw std::runtime_error("No question pack settings: " + read.error);
    now.cached = parse(*read.bytes, fileName);
    now.cachedLocation = location;
  }
  return *now.cached;
}

// An empty optional lets current fall back to the packaged file. A reference obtained earlier from
// current should not be held across this call.
void PackSettings::use(std::optional<PackSettings> settings) { state().override = std::move(settings); }

std::string PackSettings::saltHex() const {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char byte : salt) {
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
  }
  return out;
}

std::string PackSettings::toText() const {
  return "# Key settings of the question packs.\npassphrase = " + passphrase + "\nsalt = " + saltHex() + "\n";
}
