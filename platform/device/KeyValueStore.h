#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// The persistent settings store: integers, 32-bit floats and texts under text keys, kept in
/// an SQLite file in the private data folder. Every write is committed before it returns.
/// A store that SQLite finds damaged (not a database, or failing its integrity check) is moved
/// aside under a name of its own, and a fresh one begins with every value that could still be
/// read. A store another process holds is waited for, never moved; if it stays busy, or the
/// file cannot be used at all, the settings are kept in memory with an error in the log. No
/// operation ever throws.
class KeyValueStore {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  /// The value under `key` written as text, whatever its type; nothing when absent.
  static std::optional<std::string> GetAsText(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  /// The file in use (settings.db in the private data folder unless opened elsewhere).
  static std::filesystem::path path();
  /// Opens the store at `file`, closing the one in use.
  static void open(const std::filesystem::path& file);
  static void close();
  /// True once after the store in use replaced a damaged one, so that the game can tell the
  /// player that some settings may have been lost.
  static bool takeDamageNotice();
};

}  // namespace engine
