#pragma once

#include <map>
#include <string>

namespace engine {

/// A parsed address, as Android's `Uri.parse` gives it.
struct Uri {
  std::string text;
  static Uri parse(const std::string& address) { return {address}; }
};

/// An Android intent as the stand-in of the phone binding knows it: an action, a type, a
/// data address, extras (texts, or parsed addresses such as a shared file) and the package
/// it targets.
struct Intent {
  static constexpr const char* ACTION_SEND = "android.intent.action.SEND";
  static constexpr const char* EXTRA_TEXT = "android.intent.extra.TEXT";
  static constexpr const char* EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
  static constexpr const char* EXTRA_STREAM = "android.intent.extra.STREAM";

  std::string action;
  std::string type;
  std::string data;
  std::string package;
  std::map<std::string, std::string> extras;
  std::map<std::string, Uri> uriExtras;

  Intent& setAction(const std::string& value) {
    action = value;
    return *this;
  }
  Intent& setType(const std::string& value) {
    type = value;
    return *this;
  }
  Intent& putExtra(const std::string& name, const std::string& value) {
    extras[name] = value;
    return *this;
  }
  Intent& putExtra(const std::string& name, const Uri& value) {
    uriExtras[name] = value;
    return *this;
  }
};

}  // namespace engine
