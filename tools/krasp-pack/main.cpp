// krasp-pack: builds, dumps and checks the question packs.
//
//   krasp-pack build SOURCE.tsv OUT.zip   check a clear source and write its pack; with
//                                         --core CORE.tsv the source must also follow the
//                                         core line by line (count, order, difficulty, numbers)
//   krasp-pack dump FILE                  print every row of a pack (.zip) or database (.rar)
//   krasp-pack decrypt TEXT               print one enciphered value in clear
//
// Options: --settings FILE (the key settings file, by default the game assets' pack.conf),
// --passphrase TEXT and --salt HEX (override the values of the settings file).

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "questions/PackSettings.h"
#include "questions/QuestionPack.h"
#include "questions/StringUtil.h"

namespace {

constexpr const char* kUsage =
    "usage: krasp-pack build [--core CORE.tsv] SOURCE.tsv OUT.zip\n"
    "       krasp-pack dump FILE.zip|FILE.rar\n"
    "       krasp-pack decrypt TEXT\n"
    "options: --settings FILE  --passphrase TEXT  --salt HEX\n";

struct Arguments {
  std::string command;
  std::vector<std::string> operands;
  std::optional<std::string> settingsFile;
  std::optional<std::string> passphrase;
  std::optional<std::string> salt;
  std::optional<std::string> core;
};

std::optional<Arguments> parse(int argc, char** argv) {
  Arguments args;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::optional<std::string>& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    if (arg == "--settings") {
      if (!value(args.settingsFile)) return std::nullopt;
    } else if (arg == "--passphrase") {
      if (!value(args.passphrase)) return std::nullopt;
    } else if (arg == "--salt") {
      if (!value(args.salt)) return std::nullopt;
    } else if (arg == "--core") {
      if (!value(args.core)) return std::nullopt;
    } else if (args.command.empty()) {
      args.command = arg;
    } else {
      args.operands.push_back(arg);
    }
  }
  const std::size_t wanted = args.command == "build" ? 2 : 1;
  if ((args.command != "build" && args.command != "dump" && args.command != "decrypt") ||
      args.operands.size() != wanted || (args.core && args.command != "build")) {
    return std::nullopt;
  }
  return args;
}

/// The settings file's values with the command line's overrides.
PackSettings settingsFor(const Arguments& args) {
  if (args.passphrase && args.salt) return PackSettings::make(*args.passphrase, *args.salt);
  const PackSettings base = args.settingsFile ? PackSettings::load(*args.settingsFile) : PackSettings::current();
  return PackSettings::make(args.passphrase.value_or(base.passphrase), args.salt.value_or(base.saltHex()));
}

int build(const std::string& source, const std::string& out, const std::optional<std::string>& core) {
  try {
    QuestionPack::build(source, out, core ? std::optional<std::filesystem::path>(*core) : std::nullopt);
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove(out, ignored);
    throw;
  }
  std::cout << out << ": " << QuestionPack::readRows(out).size() << " questions in "
            << QuestionPack::codeOf(source) << ".rar\n";
  return 0;
}

int dump(const std::string& file) {
  for (const preguntes& row : QuestionPack::readRows(file)) {
    std::cout << QuestionPack::sourceLine(QuestionPack::decipher(row)) << '\n';
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto args = parse(argc, argv);
  if (!args) {
    std::cerr << kUsage;
    return 2;
  }
  try {
    PackSettings::use(settingsFor(*args));
    if (args->command == "build") return build(args->operands[0], args->operands[1], args->core);
    if (args->command == "dump") return dump(args->operands[0]);
    std::cout << StringUtil::DecryptUsernamePassword(args->operands[0]) << '\n';
    return 0;
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
}
