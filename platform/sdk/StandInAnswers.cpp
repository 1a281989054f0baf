#include "platform/sdk/StandInAnswers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "platform/device/SettingsFile.h"

namespace engine {
namespace {

// Compares whole words, case included: with "fill|nofill", "nofill" passes but "no" and "Fill"
// don't.
bool isChoice(const std::string& values, const std::string& value) {
  std::istringstream words(values);
  std::string word;
  while (std::getline(words, word, '|')) {
    if (word == value) return true;
  }
  return false;
}

/// "none", or a whole number of micros and a three-letter currency code ("1200 EUR").
bool isPaidValue(const std::string& value) {
  if (value == "none") return true;
  const auto space = value.find(' ');
  if (space == std::string::npos) return false;
  long long micros = 0;
  const std::string number = value.substr(0, space);
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), micros);
  // The digits must fill everything before the first space, so "12x EUR" is refused, as are an
  // empty number, one too large for long long, and a negative one.
  if (error != std::errc() || end != number.data() + number.size() || micros < 0) return false;
  const std::string currency = value.substr(space + 1);
  // Splitting at the first space leaves any further space in the currency: "1200  EUR" with two
  // spaces yields four characters and is refused.
  if (currency.size() != 3) return false;
  for (char c : currency) {
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

/// Seconds from 0 to 10.
bool isLatency(const std::string& value) {
  // Needed because strtod consumes nothing from an empty text, which would pass the end check
  // below as zero seconds.
  if (value.empty()) return false;
  char* end = nullptr;
  const double seconds = std::strtod(value.c_str(), &end);
  // The whole text must be a number, so "0.5s" is refused; strtod also reads "inf" and "nan",
  // which are turned down here.
  return end == value.c_str() + value.size() && std::isfinite(seconds) && seconds >= 0 && seconds <= 10;
}

// These two keys take free-form values, and their values text only describes the format for the
// error message. A new key of that kind needs its own test here, or its description would be read
// as a list of choices.
bool accepts(const StandInAnswers::Key& key, const std::string& value) {
  if (key.name == "admob.paid") return isPaidValue(value);
  if (key.name == "latency") return isLatency(value);
  return isChoice(key.values, value);
}

std::map<std::string, std::string>& current() {
  static std::map<std::string, std::string> values;
  return values;
}

}  // namespace

const std::vector<StandInAnswers::Key>& StandInAnswers::keys() {
  // Defaults are used without going through accepts(), so a default written here must itself be a
  // valid value for its key.
  static const std::vector<Key> all{
      {"consent.required", "yes", "yes|no", "a consent form is required while no answer is stored"},
      {"consent.canRequestAds", "answer", "answer|yes|no",
       "whether ads may be requested: after the stored answer (accept: yes, decline: no; yes when no form is "
       "required), or always yes or no"},
      {"consent.infoError", "none", "none|internal|network|invalid",
       "updating the consent information fails with this error"},
      {"consent.formError", "none", "none|internal|unavailable|timeout", "loading the consent form fails with this error"},
      {"admob.interstitial", "fill", "fill|nofill|network|internal|invalid|empty",
       "a first-network interstitial load: an ad, a failure with this error, or neither ad nor error (empty)"},
      {"admob.interstitialShow", "ok", "ok|fail", "showing a first-network interstitial opens it or fails"},
      {"admob.banner", "fill", "fill|nofill|network|internal|invalid", "a first-network banner load"},
      {"admob.paid", "none", "none|MICROS CURRENCY",
       "a shown first-network ad reports this paid value (test ads earn nothing: none)"},
      {"nubo.init", "ok", "ok|internal|invalid", "initialising the second network succeeds or fails"},
      {"nubo.interstitial", "fill", "fill|nofill|timeout|internal", "a second-network placement load"},
      {"nubo.interstitialShow", "ok", "ok|notready|noconnection|internal", "showing a second-network placement"},
      {"nubo.banner", "fill", "fill|nofill", "a second-network banner load"},
      {"latency", "0.5", "SECONDS (0 to 10)",
       "seconds before a load result or the consent information arrives (0: the next frame)"},
  };
  return all;
}

const std::string& StandInAnswers::get(const std::string& key) {
  auto& values = current();
  if (auto it = values.find(key); it != values.end()) return it->second;
  for (const auto& known : keys()) {
    // Storing the default gives the returned reference a place in the map. It stays valid until
    // reset(), though a later set() of the same key changes the text it refers to.
    if (known.name == key) return values.emplace(key, known.defaultValue).first->second;
  }
  throw std::out_of_range("no stand-in answer named " + key);
}

std::optional<std::string> StandInAnswers::set(const std::string& key, const std::string& value) {
  for (const auto& known : keys()) {
    if (known.name != key) continue;
    // A refusal leaves the old value in place; setting "nubo.banner" to "timeout" returns
    // "nubo.banner takes fill|nofill".
    if (!accepts(known, value)) return key + " takes " + known.values;
    current()[key] = value;
    return std::nullopt;
  }
  return "no stand-in answer named " + key;
}

void StandInAnswers::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  // Entries take effect one by one, so those before a refused line stay set when the exception
  // leaves. Keys the file doesn't mention keep their current values.
  for (const auto& entry : SettingsFile::parse(text.str(), file.string())) {
    if (auto refused = set(entry.name, entry.value)) {
      throw std::invalid_argument(file.string() + ":" + std::to_string(entry.line) + ": " + *refused);
    }
  }
}

void StandInAnswers::reset() { current().clear(); }

// No error check is needed, since the text is either the default or has passed isLatency().
double StandInAnswers::latency() { return std::strtod(get("latency").c_str(), nullptr); }

}  // namespace engine
