#pragma once

#include <filesystem>
#include <string>
#include <vector>

/// Running outside programs from tests, through /bin/sh.
namespace shell {

struct Result {
  int status = -1;     ///< the exit status, -1 when the command did not end normally
  std::string output;  ///< what it wrote to standard output (and errors, when asked)
};

/// Runs `command` and gathers its output; errors are dropped unless `withErrors`.
Result run(const std::string& command, bool withErrors = false);
/// `path` in single quotes, safe to paste into a command.
std::string quoted(const std::filesystem::path& path);
/// The whole content of a file, empty when it cannot be read.
std::string readText(const std::filesystem::path& file);
/// `text` cut into lines, without their line breaks.
std::vector<std::string> lines(const std::string& text);

}  // namespace shell
