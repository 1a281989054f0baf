/*
 * Keeps the local profile, score reports, best scores and achievement progress in one SQLite file.
 * The constructor opens and checks the file, and if that fails moves it aside and tries once more
 * with a new one. Each operation then prepares its own short-lived `Query` with bound values, and
 * the player's id keys the scores and the progress. If the second try fails too, the connection
 * stays null: reads then come back empty and writes return false, so callers need no separate
 * check.
 */
#include "platform/sdk/DesktopGameServicesStore.h"

#include <algorithm>
#include <memory>
#include <random>
#include <system_error>

#include "platform/base/Debug.h"

namespace engine {
namespace {

// Run at each opening, so every statement has to be harmless when its table or index already
// exists. `reports` keeps each report and `best` one row per player and board. A null
// `unlocked_at` means that the achievement is still locked.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS profile(id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS reports(player TEXT NOT NULL, board TEXT NOT NULL, score INTEGER NOT NULL,"
    " reported_at INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS reports_by_board ON reports(player, board, reported_at);"
    "CREATE TABLE IF NOT EXISTS best(player TEXT NOT NULL, board TEXT NOT NULL, score INTEGER NOT NULL,"
    " reported_at INTEGER NOT NULL, PRIMARY KEY(player, board));"
    "CREATE TABLE IF NOT EXISTS achievements(player TEXT NOT NULL, achievement TEXT NOT NULL,"
    " percent REAL NOT NULL, steps INTEGER NOT NULL, unlocked_at INTEGER, PRIMARY KEY(player, achievement));";

/// One prepared statement, finalized when it goes; an unusable one steps to nothing.
class Query {
 public:
  // With no connection, or with SQL that cannot be prepared, the statement stays null, which the
  // binds, `row` and `run` all test for.
  Query(sqlite3* db, const char* sql) {
    if (db && sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) {
      Debug::LogError(std::string("Local game service: ") + sqlite3_errmsg(db));
      statement_ = nullptr;
    }
  }
  // Finalizing a null statement does nothing, so an unusable query needs no special case.
  ~Query() { sqlite3_finalize(statement_); }
  // A copy would finalize the same statement a second time.
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  // Parameters count from 1, columns from 0. `SQLITE_TRANSIENT` makes SQLite take its own copy of
  // the text, so the string may go before the statement runs.
  Query& bind(int index, const std::string& value) {
    if (statement_) sqlite3_bind_text(statement_, index, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Query& bind(int index, std::int64_t value) {
    if (statement_) sqlite3_bind_int64(statement_, index, value);
    return *this;
  }
  Query& bind(int index, double value) {
    if (statement_) sqlite3_bind_double(statement_, index, value);
    return *this;
  }
  /// True while a row is there.
  bool row() { return statement_ && sqlite3_step(statement_) == SQLITE_ROW; }
  /// Runs a statement without rows; true when it was carried out.
  bool run() { return statement_ && sqlite3_step(statement_) == SQLITE_DONE; }

  // The column readers need a row: call them only after `row()` has returned true. A null column
  // reads as empty text.
  std::string text(int column) const {
    const unsigned char* value = sqlite3_column_text(statement_, column);
    return value ? reinterpret_cast<const char*>(value) : "";
  }
  std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
  double real(int column) const { return sqlite3_column_double(statement_, column); }
  bool isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

// "local-" and 16 random hexadecimal digits, 22 characters in all.
std::string freshPlayerId() {
  std::random_device device;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string id = "local-";
  for (int i = 0; i < 16; ++i) id += "0123456789abcdef"[digit(device)];
  return id;
}

}  // namespace

DesktopGameServicesStore::DesktopGameServicesStore(std::filesystem::path file) : file_(std::move(file)) {
  std::error_code error;
  // The error is not looked at here: if the folder cannot be made, opening the file fails and
  // gives the reason.
  std::filesystem::create_directories(file_.parent_path(), error);
  if (auto problem = tryOpen()) {
    // The connection is closed before its file is renamed, and `db_` is free for the second try.
    close();
    moveAside(*problem);
    if (auto again = tryOpen()) {
      // Leaves `db_` null, the state in which every later call keeps and finds nothing.
      close();
      Debug::LogError("Local game service: " + *again + "; nothing will be kept");
    }
  }
}

DesktopGameServicesStore::~DesktopGameServicesStore() { close(); }

// Returns the reason for a failure, or nothing on success. After a failure the connection may
// still be open, so the caller has to close it.
std::optional<std::string> DesktopGameServicesStore::tryOpen() {
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    // SQLite usually gives a handle even when opening fails, and the message is read from it; a
    // null one means that there was no memory for it.
    return "cannot open " + file_.string() + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
  }
  // A lock held by another connection is waited for up to 2000 milliseconds before a statement
  // fails.
  sqlite3_busy_timeout(db_, 2000);
  Query check(db_, "PRAGMA quick_check");
  // A sound file answers with the single row "ok", a damaged one with its first problem. If no row
  // comes at all, as when the file is not a database, the connection's error serves as the
  // verdict.
  std::string verdict = check.row() ? check.text(0) : sqlite3_errmsg(db_);
  if (verdict != "ok") return file_.string() + " failed its check (" + verdict + ")";
  if (!exec(kSchema)) return "cannot set up " + file_.string() + ": " + sqlite3_errmsg(db_);
  return std::nullopt;
}

void DesktopGameServicesStore::moveAside(const std::string& reason) {
  std::filesystem::path aside = file_;
  // Appends to the whole name: "gameservices.db" becomes "gameservices.db.broken".
  aside += ".broken";
  std::error_code error;
  std::filesystem::rename(file_, aside, error);
  Debug::LogError("Local game service: " + reason + "; moved aside to " + aside.string() + " and starting afresh");
}

bool DesktopGameServicesStore::exec(const char* sql) {
  return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void DesktopGameServicesStore::close() {
  if (db_) sqlite3_close(db_);
  // Makes a second call harmless: the destructor closes again after a constructor that has already
  // given up.
  db_ = nullptr;
}

// Returns the stored profile whatever `name` says, and makes one under `name` only when there is
// none. The result is empty when the new one cannot be written.
std::optional<DesktopGameServicesStore::Profile> DesktopGameServicesStore::profile(const std::string& name) {
  {
    // The braces end this statement before the insert, so no read is left open across the write.
    Query found(db_, "SELECT id, name FROM profile LIMIT 1");
    if (found.row()) return Profile{found.text(0), found.text(1)};
  }
  Profile made{freshPlayerId(), name};
  if (!Query(db_, "INSERT INTO profile(id, name) VALUES(?1, ?2)").bind(1, made.id).bind(2, made.name).run()) {
    return std::nullopt;
  }
  return made;
}

bool DesktopGameServicesStore::addScore(const std::string& player, const Score& report) {
  // Takes the write lock at the start, and keeps the report and the best score together: either
  // both are stored or neither.
  if (!exec("BEGIN IMMEDIATE")) return false;
  // If the first insert fails, the second is skipped. The best changes only for a higher score:
  // after 100, 80 and 120 it was 100, 100 and then 120, while `reports` has all three. An equal
  // score keeps the earlier time. An update that the condition skips still counts as carried out.
  bool stored = Query(db_, "INSERT INTO reports(player, board, score, reported_at) VALUES(?1, ?2, ?3, ?4)")
                    .bind(1, player)
                    .bind(2, report.board)
                    .bind(3, report.score)
                    .bind(4, static_cast<std::int64_t>(report.reportedAt))
                    .run() &&
                Query(db_,
                      "INSERT INTO best(player, board, score, reported_at) VALUES(?1, ?2, ?3, ?4) "
                      "ON CONFLICT(player, board) DO UPDATE SET score = excluded.score, "
                      "reported_at = excluded.reported_at WHERE excluded.score > best.score")
                    .bind(1, player)
                    .bind(2, report.board)
                    .bind(3, report.score)
                    .bind(4, static_cast<std::int64_t>(report.reportedAt))
                    .run();
  if (!stored || !exec("COMMIT")) {
    // Also needed after a failed commit: a transaction left open would make the next `BEGIN` fail.
    exec("ROLLBACK");
    return false;
  }
  return true;
}

std::optional<DesktopGameServicesStore::Score> DesktopGameServicesStore::best(const std::string& player,
                                                                              const std::string& board) {
  Query found(db_, "SELECT score, reported_at FROM best WHERE player = ?1 AND board = ?2");
  found.bind(1, player).bind(2, board);
  // No row means that the player has no score on this board yet, or that the store is unusable;
  // both give nothing.
  if (!found.row()) return std::nullopt;
  return Score{board, found.integer(0), found.integer(1)};
}

std::vector<DesktopGameServicesStore::Score> DesktopGameServicesStore::bests(const std::string& player) {
  std::vector<Score> found;
  Query rows(db_, "SELECT board, score, reported_at FROM best WHERE player = ?1 ORDER BY board");
  rows.bind(1, player);
  while (rows.row()) found.push_back({rows.text(0), rows.integer(1), rows.integer(2)});
  return found;
}

std::vector<DesktopGameServicesStore::Score> DesktopGameServicesStore::reports(const std::string& player,
                                                                               const std::string& board, int limit) {
  std::vector<Score> found;
  // Newest first. Times are whole seconds, so reports from the same second are told apart by
  // `rowid`, the later insert coming first.
  Query rows(db_,
             "SELECT score, reported_at FROM reports WHERE player = ?1 AND board = ?2 "
             "ORDER BY reported_at DESC, rowid DESC LIMIT ?3");
  rows.bind(1, player).bind(2, board).bind(3, static_cast<std::int64_t>(limit));
  while (rows.row()) found.push_back({board, rows.integer(0), rows.integer(1)});
  return found;
}

bool DesktopGameServicesStore::setProgress(const std::string& player, const std::string& achievement, double percent,
                                           long long at) {
  // Clamped before it is bound, so 150 is stored as 100 and unlocks the achievement.
  percent = std::clamp(percent, 0.0, 100.0);
  // Progress does not go back: 40 followed by 25 stays 40. The first time at 100 sets the unlock
  // time, and later reports keep it. The 0 for steps applies to a new row only, so steps already
  // counted survive.
  return Query(db_,
               "INSERT INTO achievements(player, achievement, percent, steps, unlocked_at) "
               "VALUES(?1, ?2, ?3, 0, CASE WHEN ?3 >= 100 THEN ?4 END) "
               "ON CONFLICT(player, achievement) DO UPDATE SET percent = MAX(percent, excluded.percent), "
               "unlocked_at = COALESCE(unlocked_at, excluded.unlocked_at)")
      .bind(1, player)
      .bind(2, achievement)
      .bind(3, percent)
      .bind(4, static_cast<std::int64_t>(at))
      .run();
}

bool DesktopGameServicesStore::addSteps(const std::string& player, const std::string& achievement, int steps) {
  // Steps add up: 3 and then 2 make 5. A negative count is taken as 0, which changes no total but
  // still creates the row if there was none.
  return Query(db_,
               "INSERT INTO achievements(player, achievement, percent, steps, unlocked_at) VALUES(?1, ?2, 0, ?3, NULL) "
               "ON CONFLICT(player, achievement) DO UPDATE SET steps = steps + excluded.steps")
      .bind(1, player)
      .bind(2, achievement)
      .bind(3, static_cast<std::int64_t>(std::max(0, steps)))
      .run();
}

std::vector<DesktopGameServicesStore::Progress> DesktopGameServicesStore::progress(const std::string& player) {
  std::vector<Progress> found;
  Query rows(db_,
             "SELECT achievement, percent, steps, unlocked_at FROM achievements WHERE player = ?1 ORDER BY achievement");
  rows.bind(1, player);
  while (rows.row()) {
    Progress entry{rows.text(0), rows.real(1), static_cast<int>(rows.integer(2)), std::nullopt};
    // The null has to be tested, since reading it as an integer would give 0 and make a locked
    // achievement look unlocked.
    if (!rows.isNull(3)) entry.unlockedAt = rows.integer(3);
    found.push_back(entry);
  }
  return found;
}

}  // namespace engine
