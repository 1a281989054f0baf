/*
 * Keeps settings as rows of key, kind and value in an SQLite table, behind static functions that
 * share one Store. The first call that needs the store opens it, and opening leads to the file
 * itself, to a fresh file with what a damaged one still yielded, or to a table in memory. Reads,
 * writes and single deletions then go through run() with three statements that are prepared once
 * and reused. A getter returns a value only when the stored kind is its own. After close(), the
 * next call that needs the store opens the default file again.
 */
#include "platform/device/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>

#include "platform/base/Debug.h"
#include "platform/device/Application.h"

namespace engine {
namespace {

// These numbers are stored in the kind column, so changing one would hide existing values from
// their getters. readable() also takes kInt and kText as the lowest and highest kinds it accepts.
enum Kind { kInt = 0, kFloat = 1, kText = 2 };

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

/// The open store and its prepared statements.
class Store {
 public:
  explicit Store(std::filesystem::path file) : file_(std::move(file)) { openOrRecover(); }
  ~Store() { closeDb(); }
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  const std::filesystem::path& file() const { return file_; }

  /// The value stored under `key`, read by `readValue`, when the key holds the wanted kind.
  template <class Read>
  auto read(const std::string& key, Kind kind, Read readValue) -> std::optional<std::invoke_result_t<Read, sqlite3_stmt*>> {
    std::optional<std::invoke_result_t<Read, sqlite3_stmt*>> result;
    run(&Store::select_, [&key](sqlite3_stmt* s) { bindKey(s, key); },
        [&](sqlite3_stmt* s) {
          // A value of another kind counts as absent: after SetInt("x", 5), GetFloat("x", 1) gives
          // 1, not 5.
          if (sqlite3_column_int(s, 0) == kind) result = readValue(s);
        });
    return result;
  }

  // Replaces kind and value together, so a key can change its type. The upsert yields no row,
  // which leaves SQLITE_DONE as the one sign of success; a failure is logged and not reported to
  // the caller.
  template <class Bind>
  void write(const std::string& key, Kind kind, Bind bindValue) {
    const int result = run(
        &Store::upsert_,
        [&](sqlite3_stmt* s) {
          bindKey(s, key);
          sqlite3_bind_int(s, 2, kind);
          bindValue(s, 3);
        },
        [](sqlite3_stmt*) {});
    if (result != SQLITE_DONE) Debug::LogError("KeyValueStore: could not write \"" + key + "\": " + lastError_);
  }

  // A row of any kind counts, so this can be true while a getter of another kind still gives its
  // default.
  bool has(const std::string& key) {
    bool found = false;
    run(&Store::select_, [&key](sqlite3_stmt* s) { bindKey(s, key); }, [&found](sqlite3_stmt*) { found = true; });
    return found;
  }

  void remove(const std::string& key) {
    run(&Store::delete_, [&key](sqlite3_stmt* s) { bindKey(s, key); }, [](sqlite3_stmt*) {});
  }

  void removeAll() { exec("DELETE FROM prefs"); }

 private:
  // The key is parameter 1 in all three statements, which is why they can share this.
  // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes.
  static void bindKey(sqlite3_stmt* statement, const std::string& key) {
    sqlite3_bind_text(statement, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  }

  /// Runs one of the store's statements, bound by `bind`, handing a result row to `use`.
  /// SQLite's result; the message of a failure is kept in lastError_.
  template <class Bind, class Use>
  int run(Statement Store::*which, Bind bind, Use use) {
    // Null when the statements could not be prepared; the misuse code then makes write() log the
    // message set here.
    sqlite3_stmt* statement = (this->*which).get();
    if (!statement) {
      lastError_ = "the store is not open";
      return SQLITE_MISUSE;
    }
    // SQLite refuses to bind to a statement that is still part-way through a run.
    sqlite3_reset(statement);
    bind(statement);
    const int result = sqlite3_step(statement);
    // One step is enough, since the key is the primary key and matches at most one row. The reset
    // below invalidates the row's text pointers, so `use` has to copy what it keeps.
    if (result == SQLITE_ROW) use(statement);
    if (result != SQLITE_ROW && result != SQLITE_DONE) lastError_ = sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    return result;
  }

  // Busy is tried again and leaves the file where it is, Damaged has it moved aside, and Unusable
  // goes to memory without trying to read its values.
  enum class Trouble { Busy, Damaged, Unusable };
  struct Problem {
    Trouble trouble;
    std::string text;
  };
  /// One row of the table as it was read, for copying into a fresh store.
  struct Row {
    int kind = kInt;
    // SQLite's storage class of the value, held apart from `kind` so that copyIn() can choose the
    // matching bind call.
    int type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0;
    std::string text;
  };

  // Opening attempts before a busy store is given up. Within an attempt SQLite also waits for
  // locks by itself, up to the timeout set in tryOpen().
  static constexpr int kBusyTries = 3;

  void openOrRecover() {
    std::error_code error;
    // The result is not looked at: if the folder is missing, the open below fails and supplies the
    // reason.
    std::filesystem::create_directories(file_.parent_path(), error);
    std::optional<Problem> problem;
    for (int attempt = 0; attempt < kBusyTries; ++attempt) {
      problem = tryOpen();
      if (!problem) return;
      // A failed attempt can leave a connection behind, and the next one would overwrite db_.
      closeDb();
      if (problem->trouble != Trouble::Busy) break;
      // Another process holds the store: its values are sound, so wait for it.
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (problem->trouble == Trouble::Busy) {
      // The values come through a separate read-only connection, which may still get in while the
      // other process keeps this one from being set up.
      runInMemory(readable(), problem->text + "; running on the values that could be read, which will not be saved");
      return;
    }
    if (problem->trouble == Trouble::Unusable) {
      runInMemory({}, problem->text);
      return;
    }
    replaceDamaged(problem->text);
  }

  /// Keeps what can still be read of the damaged file, moves it aside and starts a fresh store
  /// with those values.
  void replaceDamaged(const std::string& reason) {
    closeDb();
    // Read before the move, because readable() opens the file under its usual name.
    std::map<std::string, Row> rows = readable();
    if (auto failed = moveAside()) {
      runInMemory(std::move(rows), reason + "; " + *failed);
      return;
    }
    if (auto again = tryOpen()) {
      // Closed first, since runInMemory() puts a new connection into db_.
      closeDb();
      runInMemory(std::move(rows), reason + "; " + again->text);
      return;
    }
    const std::size_t copied = copyIn(rows);
    // Set on this path alone: falling back to memory raises no damage notice.
    damaged_ = true;
    Debug::LogError("KeyValueStore: " + reason + "; moved aside to " + aside_.string() + ", " +
                    std::to_string(copied) + " readable values kept in a fresh store");
  }

  /// Opens and checks the file; what makes it unusable, or nothing.
  std::optional<Problem> tryOpen() {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      return problem("cannot open " + file_.string());
    }
    sqlite3_busy_timeout(db_, 2000);
    // Opening does not yet read the file's content, so a file that is no database first fails
    // here.
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL")) {
      return problem("cannot set up " + file_.string());
    }
    // The whole check, indexes too: the store is small, and a damaged key index passes the
    // quick one while every lookup through it fails.
    Statement check = compile("PRAGMA integrity_check(1)");
    if (!check) return problem("cannot check " + file_.string());
    const int step = sqlite3_step(check.get());
    if (step != SQLITE_ROW) return problem("cannot check " + file_.string());
    // The verdict belongs to the statement, so it is copied before the reset. The reset also ends
    // the check's read before the table is created.
    const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
    const std::string result = verdict ? reinterpret_cast<const char*>(verdict) : "";
    check.reset();
    if (result != "ok") return Problem{Trouble::Damaged, file_.string() + " failed its integrity check (" + result + ")"};
    if (!exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)")) {
      return problem("cannot create the settings table in " + file_.string());
    }
    if (!prepare()) return problem("cannot prepare statements on " + file_.string());
    return std::nullopt;
  }

  /// The problem SQLite reports on the open connection, sorted by what can be done about it.
  Problem problem(const std::string& what) const {
    // The low byte of an extended code is its primary code: 261 (SQLITE_BUSY_RECOVERY) gives 5
    // (SQLITE_BUSY). A null connection means SQLite could not allocate one.
    const int code = db_ ? (sqlite3_errcode(db_) & 0xFF) : SQLITE_NOMEM;
    const std::string text = what + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return {Trouble::Busy, text};
    // SQLITE_ERROR is counted as damage because a prefs table lacking the expected columns gives
    // it when the statements are prepared. readable() can then still take the columns by their
    // places.
    if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_ERROR) return {Trouble::Damaged, text};
    return {Trouble::Unusable, text};
  }

  /// Every row that can still be read, by walking the table and its key index both ways:
  /// a damaged page stops one walk, and the others reach the rows beyond it.
  std::map<std::string, Row> readable() const {
    std::map<std::string, Row> rows;
    sqlite3* db = nullptr;
    // Opened without the create flag, so a missing file gives no rows instead of a new empty
    // database.
    if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_busy_timeout(db, 200);
      // By the columns' names, or by their places in a table whose columns were renamed.
      for (const char* order : {"rowid", "rowid DESC", "key", "key DESC", "1", "1 DESC"}) {
        std::string sql = std::string("SELECT key, kind, value FROM prefs ORDER BY ") + order;
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
          sql = std::string("SELECT * FROM prefs ORDER BY ") + order;
          if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) continue;
          // Key, kind and value need three columns. The statement is finalized by hand here
          // because no Statement owns it yet.
          if (sqlite3_column_count(raw) < 3) {
            sqlite3_finalize(raw);
            continue;
          }
        }
        Statement statement(raw);
        // The end of the table and a read error both end this walk, and the next order then starts
        // from its own end.
        while (sqlite3_step(raw) == SQLITE_ROW) {
          const unsigned char* key = sqlite3_column_text(raw, 0);
          const int kind = sqlite3_column_int(raw, 1);
          if (!key || kind < kInt || kind > kText) continue;
          Row row;
          row.kind = kind;
          // Asked before the value is read, since SQLite leaves the type undefined once a column
          // has been converted.
          row.type = sqlite3_column_type(raw, 2);
          row.integer = sqlite3_column_int64(raw, 2);
          row.real = sqlite3_column_double(raw, 2);
          if (row.type == SQLITE_TEXT || row.type == SQLITE_BLOB) {
            const void* bytes = row.type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(raw, 2))
                                                        : sqlite3_column_blob(raw, 2);
            if (bytes) row.text.assign(static_cast<const char*>(bytes), static_cast<std::size_t>(sqlite3_column_bytes(raw, 2)));
          }
          // emplace keeps the first copy of a key, so later walks add only the keys that earlier
          // ones did not reach.
          rows.emplace(reinterpret_cast<const char*>(key), std::move(row));
        }
      }
    }
    // Each walk's statement is finalized by now; sqlite3_close would refuse while one was still
    // alive. It accepts a null connection.
    sqlite3_close(db);
    return rows;
  }

  // Writes the rows in one transaction, for a single commit. A row that fails is passed over and
  // not counted: ten rows with one refused give 9. Nothing is copied when the statement or the
  // transaction cannot be started.
  std::size_t copyIn(const std::map<std::string, Row>& rows) {
    std::size_t copied = 0;
    Statement insert = compile("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)");
    if (!insert || !exec("BEGIN")) return 0;
    for (const auto& [key, row] : rows) {
      sqlite3_stmt* statement = insert.get();
      sqlite3_reset(statement);
      sqlite3_bind_text(statement, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int(statement, 2, row.kind);
      switch (row.type) {
        case SQLITE_INTEGER: sqlite3_bind_int64(statement, 3, row.integer); break;
        case SQLITE_FLOAT: sqlite3_bind_double(statement, 3, row.real); break;
        case SQLITE_TEXT:
        case SQLITE_BLOB:
          sqlite3_bind_text(statement, 3, row.text.c_str(), static_cast<int>(row.text.size()), SQLITE_TRANSIENT);
          break;
        default: sqlite3_bind_null(statement, 3); break;
      }
      if (sqlite3_step(statement) == SQLITE_DONE) ++copied;
    }
    exec("COMMIT");
    return copied;
  }

  /// Settings kept in this process only, starting from `rows`.
  void runInMemory(std::map<std::string, Row> rows, const std::string& reason) {
    // Overwrites db_, so callers close any earlier connection first. The table has the same
    // columns as the one on disk, and the same statements serve both.
    sqlite3_open(":memory:", &db_);
    exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
    prepare();
    copyIn(rows);
    Debug::LogError("KeyValueStore: " + reason + "; settings are kept in memory only");
  }

  /// Renames the damaged file (and its journal) to a name no earlier copy has; the reason it
  /// could not, or nothing.
  std::optional<std::string> moveAside() {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    const std::string base = file_.string() + ".corrupt-" + stamp;
    for (int n = 1; n < 1000; ++n) {
      // The first name is the bare stamped one; if it is taken, the next tries end in "-2", "-3"
      // and so on up to "-999".
      std::filesystem::path aside = n == 1 ? base : base + "-" + std::to_string(n);
      // RENAME_NOREPLACE makes a taken name fail with EEXIST in the same step, where a plain
      // rename would replace the earlier copy.
      if (renameat2(AT_FDCWD, file_.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST) continue;
        return "could not move it aside to " + aside.string() + ": " + std::strerror(errno);
      }
      aside_ = aside;
      // SQLite finds these files by the database's name, so if left behind they would lie beside
      // the fresh store as if they were its own. The write-ahead log can also hold the old store's
      // latest values.
      for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = file_;
        side += suffix;
        std::filesystem::path sideAside = aside;
        sideAside += suffix;
        std::error_code ignored;
        if (std::filesystem::exists(side, ignored)) std::filesystem::rename(side, sideAside, ignored);
      }
      return std::nullopt;
    }
    return "could not find a free name to move it aside";
  }

  /// Stops at the first statement that does not compile, so that SQLite's error is still the
  /// reason (a later statement that compiles would clear it).
  bool prepare() {
    select_ = compile("SELECT kind, value FROM prefs WHERE key = ?1");
    if (!select_) return false;
    upsert_ = compile(
        "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    if (!upsert_) return false;
    delete_ = compile("DELETE FROM prefs WHERE key = ?1");
    return static_cast<bool>(delete_);
  }

  Statement compile(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) return nullptr;
    return Statement(statement);
  }

  bool exec(const char* sql) { return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

  void closeDb() {
    // Statements go before their connection, because sqlite3_close refuses to close one that still
    // has any.
    select_.reset();
    upsert_.reset();
    delete_.reset();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
  }

  std::filesystem::path file_;
  std::filesystem::path aside_;
  std::string lastError_;
  sqlite3* db_ = nullptr;
  Statement select_, upsert_, delete_;

 public:
  /// Set when this store replaced a damaged one.
  bool damaged_ = false;
};

// Null before the first use and after close(); store() fills it again.
std::unique_ptr<Store>& current() {
  static std::unique_ptr<Store> store;
  return store;
}

Store& store() {
  auto& held = current();
  if (!held) held = std::make_unique<Store>(Application::persistentDataPath() / "settings.db");
  return *held;
}

std::string columnText(sqlite3_stmt* statement) {
  const unsigned char* text = sqlite3_column_text(statement, 1);
  // Asked after the text, so that it is the size of the text in the form just returned. Using it
  // keeps a text with a zero byte whole.
  int size = sqlite3_column_bytes(statement, 1);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : std::string();
}

}  // namespace

int KeyValueStore::GetInt(const std::string& key, int defaultValue) {
  auto value = store().read(key, kInt, [](sqlite3_stmt* s) { return sqlite3_column_int(s, 1); });
  return value.value_or(defaultValue);
}

float KeyValueStore::GetFloat(const std::string& key, float defaultValue) {
  auto value = store().read(key, kFloat,
                            [](sqlite3_stmt* s) { return static_cast<float>(sqlite3_column_double(s, 1)); });
  return value.value_or(defaultValue);
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) {
  auto value = store().read(key, kText, [](sqlite3_stmt* s) { return columnText(s); });
  return value.value_or(defaultValue);
}

void KeyValueStore::SetInt(const std::string& key, int value) {
  store().write(key, kInt, [value](sqlite3_stmt* s, int index) { sqlite3_bind_int(s, index, value); });
}

void KeyValueStore::SetFloat(const std::string& key, float value) {
  // Widening a float to a double is exact, so the cast in GetFloat() gives back the same float.
  store().write(key, kFloat, [value](sqlite3_stmt* s, int index) { sqlite3_bind_double(s, index, value); });
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
  store().write(key, kText, [&value](sqlite3_stmt* s, int index) {
    sqlite3_bind_text(s, index, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  });
}

bool KeyValueStore::HasKey(const std::string& key) { return store().has(key); }

std::optional<std::string> KeyValueStore::GetAsText(const std::string& key) {
  // A key holds a single kind, so at most one of these three reads finds it; the order does not
  // change the result.
  if (auto text = store().read(key, kText, [](sqlite3_stmt* s) { return columnText(s); })) return text;
  if (auto number = store().read(key, kInt, [](sqlite3_stmt* s) { return sqlite3_column_int(s, 1); })) {
    return std::to_string(*number);
  }
  if (auto real = store().read(key, kFloat, [](sqlite3_stmt* s) { return sqlite3_column_double(s, 1); })) {
    char buffer[32];
    // %g keeps six significant digits: a stored 0.1f reads "0.1" although its double is
    // 0.100000001..., and 1234567 reads "1.23457e+06".
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(static_cast<float>(*real)));
    return std::string(buffer);
  }
  return std::nullopt;
}
void KeyValueStore::DeleteKey(const std::string& key) { store().remove(key); }
void KeyValueStore::DeleteAll() { store().removeAll(); }

std::filesystem::path KeyValueStore::path() { return store().file(); }

void KeyValueStore::open(const std::filesystem::path& file) {
  // The old store is closed before the new one is built; assigning alone would have both open for
  // a moment, on the same file if it is being reopened.
  current().reset();
  current() = std::make_unique<Store>(file);
}

void KeyValueStore::close() { current().reset(); }

bool KeyValueStore::takeDamageNotice() {
  // Opens the store if need be, since damage is found on opening. Reading the flag clears it.
  Store& open = store();
  const bool damaged = open.damaged_;
  open.damaged_ = false;
  return damaged;
}

}  // namespace engine
