#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "questions/ZipArchive.h"
#include "questions/preguntes.h"

class SqliteStatement;
struct sqlite3;

/// The question packs: clear sources (tab-separated, one question a row), the SQLite table
/// `preguntes` with the question and right answer enciphered, and the archive "<CODE>.zip"
/// holding that database as "<CODE>.rar". Failures throw std::runtime_error.
class QuestionPack {
 public:
  /// The nine columns of the table in order; also the header row of a source.
  static const std::vector<std::string>& columns();
  /// The pack code of a file: its base name in upper case ("en.tsv" gives "EN").
  static std::string codeOf(const std::filesystem::path& file);

  /// The `mida` of a row of the shared core and of a local row: a question about the
  /// language's own culture standing in for the core question of its line, with the same
  /// difficulty and topic.
  static constexpr int kCoreRow = 1;
  static constexpr int kLocalRow = 2;

  /// The clear rows of a source, every row checked; the first bad row stops the read with
  /// "FILE:LINE: reason". `lines`, when given, receives the file line of each row.
  static std::vector<preguntes> parseSource(const std::string& text, const std::string& fileName,
                                            std::vector<int>* lines = nullptr);
  static std::vector<preguntes> readSource(const std::filesystem::path& source, std::vector<int>* lines = nullptr);

  /// The numbers written in `text` in order, as decimal digits. A separator between digits (".",
  /// ",", "'", a space) belongs to the number, so "300,000", "300 000" and "300.000" are all
  /// "300000"; a Roman numeral of two or more of the letters I, V, X ("XIV") counts as its value.
  static std::vector<std::string> numbersIn(const std::string& text);
  /// Checks that `rows` (read from `fileName`, with their file `lines`) follow the core line by
  /// line: as many rows, and on every line the core's difficulty and topic (`tematrivial`) and,
  /// unless the row is local, the core's numbers: the same set in each answer column, and at
  /// least the core's in the question (which may write in figures what the core says in words).
  /// `mida` must be kCoreRow or kLocalRow. The first difference throws "FILE:LINE: reason".
  static void checkAgainstCore(const std::vector<preguntes>& rows, const std::vector<int>& lines,
                               const std::string& fileName, const std::vector<preguntes>& core,
                               const std::vector<int>& coreLines, const std::string& coreName);

  /// The row with its question and right answer enciphered (as stored) or deciphered.
  static preguntes encipher(const preguntes& clear);
  static preguntes decipher(const preguntes& stored);

  /// An SQLite database file holding the table with `storedRows` exactly as given.
  static std::string databaseBytes(const std::vector<preguntes>& storedRows);
  /// Writes the archive `zip` with the single entry "<code>.rar" holding `storedRows`.
  static void writeArchive(const std::filesystem::path& zip, const std::string& code,
                           const std::vector<preguntes>& storedRows);
  /// Reads and checks `source` (against the source `core` when given), enciphers it and writes
  /// its archive to `zip`.
  static void build(const std::filesystem::path& source, const std::filesystem::path& zip,
                    const std::optional<std::filesystem::path>& core = std::nullopt);

  /// The bounds on reading a pack archive: a few entries, and some ten times the largest
  /// database shipped today.
  static const ZipArchive::Limits& limits();
  /// Installs the database "<code>.rar" of the pack archive held in `archive` as
  /// `folder/<code>.rar`, through a temporary file renamed into place. Every other entry is
  /// skipped with a log line; nothing else is written. Returns the size of the database.
  static std::uint64_t install(std::string_view archive, const std::string& code, const std::filesystem::path& folder);

  /// Makes a connection fit to read a database from outside: no value longer than a pack
  /// can hold, no function of its schema run with side effects, no attached files.
  static void harden(sqlite3* db);
  /// Throws unless `preguntes` is a real table (not a view or a virtual table) with the nine
  /// columns.
  static void checkTable(sqlite3* db);
  /// "tema, dificultat, ..., mida": the columns to select.
  static std::string selectList();
  /// Bounds the work of the queries run while it lives, so that a database built to be slow
  /// (a view over an endless query, a huge join) fails like a corrupt one.
  class QueryBudget {
   public:
    static constexpr long long kDefaultSteps = 10'000'000;
    static constexpr int kStepsPerCall = 1000;
    explicit QueryBudget(sqlite3* db, long long steps = kDefaultSteps);
    ~QueryBudget();
    QueryBudget(const QueryBudget&) = delete;
    QueryBudget& operator=(const QueryBudget&) = delete;

   private:
    static int onProgress(void* self);
    sqlite3* db_;
    long long left_;
  };

  /// The stored rows of a pack archive (".zip") or of a database file, in table order; the
  /// same checks and bounds as a draw.
  static std::vector<preguntes> readRows(const std::filesystem::path& file);
  /// A record filled from the current row: every field whose name matches a column.
  static preguntes rowFrom(const SqliteStatement& statement);
  /// The nine columns of a row joined by tabs, as in a source.
  static std::string sourceLine(const preguntes& row);
};
