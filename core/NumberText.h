#pragma once

#include <charconv>
#include <string>

/// A number as the shortest decimal text that reads back as the same value ("19", "0.5",
/// "-460"), the way the game writes numbers into its debug lines.
inline std::string numberText(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}
