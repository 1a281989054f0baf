#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "questions/preguntes.h"

class SqliteStatement;

/// The question packs: clear sources (tab-separated, one question a row), the SQLite table
/// `preguntes` with the question and right answer enciphered, and the archive "<CODE>.zip"
/// holding that database as "<CODE>.rar". Failures throw std::runtime_error.
class QuestionPack {
 public:
  /// The nine columns of the table in order; also the header row of a source.
  static const std::vector<std::string>& columns();
  /// The pack code of a file: its base name in upper case ("en.tsv" gives "EN").
  static std::string codeOf(const std::filesystem::path& file);

  /// The clear rows of a source, every row checked; the first bad row stops the read with
  /// "FILE:LINE: reason".
  static std::vector<preguntes> parseSource(const std::string& text, const std::string& fileName);
  static std::vector<preguntes> readSource(const std::filesystem::path& source);

  /// The row with its question and right answer enciphered (as stored) or deciphered.
  static preguntes encipher(const preguntes& clear);
  static preguntes decipher(const preguntes& stored);

  /// An SQLite database file holding the table with `storedRows` exactly as given.
  static std::string databaseBytes(const std::vector<preguntes>& storedRows);
  /// Writes the archive `zip` with the single entry "<code>.rar" holding `storedRows`.
  static void writeArchive(const std::filesystem::path& zip, const std::string& code,
                           const std::vector<preguntes>& storedRows);
  /// Reads and checks `source`, enciphers it and writes its archive to `zip`.
  static void build(const std::filesystem::path& source, const std::filesystem::path& zip);

  /// The stored rows of a pack archive (".zip") or of a database file, in table order.
  static std::vector<preguntes> readRows(const std::filesystem::path& file);
  /// A record filled from the current row: every field whose name matches a column.
  static preguntes rowFrom(const SqliteStatement& statement);
  /// The nine columns of a row joined by tabs, as in a source.
  static std::string sourceLine(const preguntes& row);
};
