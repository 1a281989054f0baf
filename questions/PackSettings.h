#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// The key settings the question packs are enciphered with: a pass phrase and an 8-byte
/// salt. They ship beside the packs as the asset "pack.conf", lines of "name = value":
/// `passphrase` (12 ASCII letters or underscores) and `salt` (16 hexadecimal digits).
class PackSettings {
 public:
  static constexpr const char* fileName = "pack.conf";

  std::string passphrase;
  std::vector<unsigned char> salt;

  /// Checked settings; throws std::invalid_argument naming what is wrong.
  static PackSettings make(const std::string& passphrase, const std::string& saltHex);
  /// Parses the text of a settings file; errors name `origin`.
  static PackSettings parse(const std::string& text, const std::string& origin);
  static PackSettings load(const std::filesystem::path& file);
  /// The settings in force: those set with `use`, otherwise the packaged settings file of the
  /// current assets folder (read once per folder). Throws when that file is missing or bad.
  static const PackSettings& current();
  /// Overrides the packaged settings (nothing goes back to the packaged file).
  static void use(std::optional<PackSettings> settings);

  std::string saltHex() const;
  /// The text of a settings file holding these values.
  std::string toText() const;
};
