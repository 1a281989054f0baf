/*
 * Wraps one prepared statement from its compilation to its finalization. The constructor compiles
 * the SQL, bind fills the parameters, step moves from row to row, and the column readers look at
 * the row that step has just reached. To run the statement again, reset comes before new bind
 * calls, since SQLite refuses to bind while a run is under way.
 */
#include "questions/SqliteStatement.h"

#include <stdexcept>

SqliteStatement::SqliteStatement(sqlite3* db, const std::string& sql) : db_(db) {
  if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement_, nullptr) != SQLITE_OK) {
    fail("Cannot prepare \"" + sql + "\"");
  }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

// The text comes from the connection's latest error, so this must run before another call on the
// same connection replaces it.
void SqliteStatement::fail(const std::string& what) const {
  throw std::runtime_error(what + ": " + sqlite3_errmsg(db_));
}

void SqliteStatement::bind(int index, std::int64_t value) {
  if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) fail("Cannot bind a parameter");
}

void SqliteStatement::bind(int index, const std::string& value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the caller's string may go before
  // step runs. Parameter indexes start at 1.
  if (sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
      SQLITE_OK) {
    fail("Cannot bind a parameter");
  }
}

bool SqliteStatement::step() {
  const int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) return true;
  if (result == SQLITE_DONE) return false;
  fail("Query failed");
}

void SqliteStatement::reset() {
  // The result repeats the error of the last step, which step has already thrown. Bindings survive
  // a reset, hence the separate clearing to NULL.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

int SqliteStatement::columnCount() const { return sqlite3_column_count(statement_); }

std::string SqliteStatement::columnName(int column) const {
  const char* name = sqlite3_column_name(statement_, column);
  return name ? name : "";
}

std::string SqliteStatement::text(int column) const {
  // The text is fetched before its byte count, because this call may convert the value and the
  // count must be that of the converted form. SQL NULL comes back as a null pointer and reads as
  // empty.
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  if (!bytes) return "";
  return std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

int SqliteStatement::integer(int column) const { return sqlite3_column_int(statement_, column); }

void SqliteStatement::execute(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    // SQLite allocated the message, so it is copied before being freed, and freed before the
    // throw.
    const std::string text = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    throw std::runtime_error("Cannot run \"" + sql + "\": " + text);
  }
}
