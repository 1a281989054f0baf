#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

/// What every fuzz target shares: a private folder tree for the game's files, the game set up
/// to run in it quietly, and the checks that end a run the way a sanitizer would (a crash the
/// fuzzer records as a finding).
namespace fuzz {

/// Sets the game up once per process: the data folder inside the sandbox, the build's assets,
/// fixed key settings for the packs, a fixed random seed, no log echo.
void setUp();
/// The sandbox: `root()/a/b/data` is the data folder, so that a path climbing two levels out of
/// it still lands inside `root()`, where `filesOutside` sees it.
const std::filesystem::path& root();
const std::filesystem::path& dataFolder();
/// Every file and folder below `root()` except the data folder and the names in `allowed`
/// (relative to the data folder).
std::vector<std::string> filesOutside(const std::vector<std::string>& allowed);
/// Removes everything in the data folder.
void emptyDataFolder();
/// Forgets the log and the outbox, which would otherwise grow with every input.
void forgetRecords();

/// Ends the run as a finding when `condition` is false.
void require(bool condition, const char* what);

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
