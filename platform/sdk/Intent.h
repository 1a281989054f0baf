#pragma once

#include <map>
#include <string>

namespace engine {

/// An Android intent as the stand-in of the phone binding knows it: an action, a type, a
/// data address, text extras and the package it targets.
struct Intent {
  std::string action;
  std::string type;
  std::string data;
  std::string package;
  std::map<std::string, std::string> extras;
};

}  // namespace engine
