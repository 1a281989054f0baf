#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

/// One prepared SQLite statement, finalized when it goes. Every failure throws
/// std::runtime_error with SQLite's message.
class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, const std::string& sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  void bind(int index, std::int64_t value);
  void bind(int index, const std::string& value);
  /// Runs to the next row: true when a row is there, false when done.
  bool step();
  void reset();

  int columnCount() const;
  std::string columnName(int column) const;
  std::string text(int column) const;
  int integer(int column) const;

  /// Runs a statement list with no result rows.
  static void execute(sqlite3* db, const std::string& sql);

 private:
  [[noreturn]] void fail(const std::string& what) const;
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};
