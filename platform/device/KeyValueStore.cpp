#include "platform/device/KeyValueStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <system_error>
#include <type_traits>

#include "platform/base/Debug.h"
#include "platform/device/Application.h"

namespace engine {
namespace {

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
    sqlite3_stmt* statement = select_.get();
    if (!statement) return std::nullopt;
    sqlite3_reset(statement);
    sqlite3_bind_text(statement, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<std::invoke_result_t<Read, sqlite3_stmt*>> result;
    if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 0) == kind) {
      result = readValue(statement);
    }
    sqlite3_reset(statement);
    return result;
  }

  template <class Bind>
  void write(const std::string& key, Kind kind, Bind bindValue) {
    sqlite3_stmt* statement = upsert_.get();
    if (!statement) return;
    sqlite3_reset(statement);
    sqlite3_bind_text(statement, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(statement, 2, kind);
    bindValue(statement, 3);
    if (sqlite3_step(statement) != SQLITE_DONE) {
      Debug::LogError("KeyValueStore: could not write \"" + key + "\": " + sqlite3_errmsg(db_));
    }
    sqlite3_reset(statement);
  }

  bool has(const std::string& key) {
    sqlite3_stmt* statement = select_.get();
    if (!statement) return false;
    sqlite3_reset(statement);
    sqlite3_bind_text(statement, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    bool found = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_reset(statement);
    return found;
  }

  void remove(const std::string& key) {
    sqlite3_stmt* statement = delete_.get();
    if (!statement) return;
    sqlite3_reset(statement);
    sqlite3_bind_text(statement, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_step(statement);
    sqlite3_reset(statement);
  }

  void removeAll() { exec("DELETE FROM prefs"); }

 private:
  void openOrRecover() {
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    if (auto problem = tryOpen()) {
      closeDb();
      moveAside(*problem);
      if (auto again = tryOpen()) {
        closeDb();
        Debug::LogError("KeyValueStore: " + *again + "; settings are kept in memory only");
        sqlite3_open(":memory:", &db_);
        exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
        prepare();
      }
    }
  }

  /// Opens and checks the file; the reason it is unusable, or nothing.
  std::optional<std::string> tryOpen() {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      return std::string("cannot open ") + file_.string() + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    }
    sqlite3_busy_timeout(db_, 2000);
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL")) {
      return "cannot set up " + file_.string() + ": " + sqlite3_errmsg(db_);
    }
    std::string check = scalarText("PRAGMA quick_check");
    if (check != "ok") return file_.string() + " failed its integrity check (" + check + ")";
    if (!exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)")) {
      return "cannot create the settings table in " + file_.string() + ": " + sqlite3_errmsg(db_);
    }
    if (!prepare()) return "cannot prepare statements on " + file_.string() + ": " + sqlite3_errmsg(db_);
    return std::nullopt;
  }

  bool prepare() {
    select_ = compile("SELECT kind, value FROM prefs WHERE key = ?1");
    upsert_ = compile(
        "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    delete_ = compile("DELETE FROM prefs WHERE key = ?1");
    return select_ && upsert_ && delete_;
  }

  Statement compile(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) return nullptr;
    return Statement(statement);
  }

  bool exec(const char* sql) { return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

  std::string scalarText(const char* sql) {
    Statement statement = compile(sql);
    if (!statement) return sqlite3_errmsg(db_);
    int step = sqlite3_step(statement.get());
    if (step != SQLITE_ROW) return sqlite3_errmsg(db_);
    const unsigned char* text = sqlite3_column_text(statement.get(), 0);
    return text ? reinterpret_cast<const char*>(text) : "";
  }

  void moveAside(const std::string& reason) {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::filesystem::path aside = file_;
    aside += std::string(".corrupt-") + stamp;
    std::error_code error;
    std::filesystem::rename(file_, aside, error);
    for (const char* suffix : {"-wal", "-shm"}) {
      std::filesystem::path side = file_;
      side += suffix;
      std::error_code ignored;
      std::filesystem::remove(side, ignored);
    }
    Debug::LogError("KeyValueStore: " + reason + "; moved aside to " + aside.string() + " and starting fresh");
  }

  void closeDb() {
    select_.reset();
    upsert_.reset();
    delete_.reset();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
  }

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  Statement select_, upsert_, delete_;
};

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
  store().write(key, kFloat, [value](sqlite3_stmt* s, int index) { sqlite3_bind_double(s, index, value); });
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
  store().write(key, kText, [&value](sqlite3_stmt* s, int index) {
    sqlite3_bind_text(s, index, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  });
}

bool KeyValueStore::HasKey(const std::string& key) { return store().has(key); }

std::optional<std::string> KeyValueStore::GetAsText(const std::string& key) {
  if (auto text = store().read(key, kText, [](sqlite3_stmt* s) { return columnText(s); })) return text;
  if (auto number = store().read(key, kInt, [](sqlite3_stmt* s) { return sqlite3_column_int(s, 1); })) {
    return std::to_string(*number);
  }
  if (auto real = store().read(key, kFloat, [](sqlite3_stmt* s) { return sqlite3_column_double(s, 1); })) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(static_cast<float>(*real)));
    return std::string(buffer);
  }
  return std::nullopt;
}
void KeyValueStore::DeleteKey(const std::string& key) { store().remove(key); }
void KeyValueStore::DeleteAll() { store().removeAll(); }

std::filesystem::path KeyValueStore::path() { return store().file(); }

void KeyValueStore::open(const std::filesystem::path& file) {
  current().reset();
  current() = std::make_unique<Store>(file);
}

void KeyValueStore::close() { current().reset(); }

}  // namespace engine
