/*
 * Draws a random question for a bomb number from a read-only SQLite file, one file per language. A
 * draw maps the number to a difficulty limit, applies the pending one-time deletion, installs the
 * file from the packaged archive if it is missing, then picks a row, shuffles it and stores it. A
 * failure on the way surfaces as an exception in the draw loop, which deletes the file so that the
 * next round installs it afresh. The key-value store holds the deletion flag and the last two
 * questions.
 */
#include "questions/DataBaseAccess.h"

#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>
#include <system_error>

#include "core/AppParams.h"
#include "language/Idioma.h"
#include "platform/base/Debug.h"
#include "platform/device/Application.h"
#include "platform/device/KeyValueStore.h"
#include "platform/device/PackageFile.h"
#include "questions/QuestionPack.h"
#include "questions/SqliteStatement.h"
#include "questions/StringUtil.h"
#include "questions/ZipLibrary.h"
#include "toolkit/Utf8.h"

using engine::Debug;
using engine::KeyValueStore;

namespace {

// Errors go into a local code instead of being thrown, so this can run inside the catch block of
// the draw loop; a missing file is no error.
void removeFile(const std::string& path) {
  std::error_code error;
  std::filesystem::remove(path, error);
}

bool fileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

/// A file URI for SQLite, every byte but the unreserved ones percent-encoded.
std::string fileUri(const std::filesystem::path& file) {
  static const char* digits = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      // A space (0x20) becomes "%20" and a "?" (0x3F) becomes "%3F", so a character in the path
      // cannot start the query part early.
      uri += '%';
      uri += digits[c >> 4];
      uri += digits[c & 0x0F];
    }
  }
  // The installed file never changes while the game reads it: no locks, no journal files.
  return uri + "?mode=ro&immutable=1";
}

}  // namespace

// The v2 close puts off the release while a statement on the connection is still open, instead of
// refusing to close.
void DataBaseAccess::ConnectionCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

std::string DataBaseAccess::GetQuestion(int id) {
  bool reinstalled = false;
  if (const std::string stored = Idioma::getIdioma(); getName() != Utf8::toUpper(stored)) {
    Debug::LogWarning("The stored language \"" + Utf8::sanitize(stored) + "\" is not one of the game's: questions in " +
                      getName());
  }
  // The loop ends by a drawn question or by the second failure, since one reinstallation is
  // allowed per call. A missing row is not a failure in itself: it first sends the loop round
  // again at difficulty 1.
  while (true) {
    const int d = getDificultat(id);
    deleteDB();
    try {
      std::optional<preguntes> row;
      {
        // The inner block closes the connection before the row is shuffled and stored; on an
        // exception, unwinding closes it before the handler deletes the file.
        Connection connection = getConnection();
        row = drawRow(connection.get(), d);
      }
      if (!row) {
        // A database without a question of difficulty 1 is as useless as a broken one.
        if (d == 1) throw std::runtime_error("No question of difficulty 1");
        // The number stays 1 for the rest of the call, so a round after a reinstallation also
        // draws at difficulty 1.
        id = 1;
        continue;
      }
      row->shufleQuestion();
      savePreguntaActual(row->shufledQuestion);
      return row->shufledQuestion;
    } catch (const std::exception& e) {
      Debug::LogError("Question database " + getDBName() + " failed: " + e.what());
      // Deleting the file is what makes the next getConnection install it again. It also happens
      // on the second failure, so a later call starts from the archive.
      removeFile(getDBInstallPath());
      if (reinstalled) {
        Debug::LogError("Question database " + getDBName() + " is still unusable: no question drawn");
        return "";
      }
      Debug::Log("Installing " + getDBName() + " again");
      reinstalled = true;
    }
  }
}

void DataBaseAccess::prepareFirstDraw() {
  try {
    ZipLibrary::api();
    // Ciphering once readies OpenSSL's digest and cipher, which it sets up at their first use.
    StringUtil::DecryptUsernamePassword(StringUtil::EncryptUsernamePassword("Krasp"));
  } catch (const std::exception&) {
    // The draw meets the same failure and reports it.
  }
}

int DataBaseAccess::getDificultat(int id) {
  if (id <= 1) return 1;
  if (id <= 4) return 2;
  return 3;
}

DataBaseAccess::Connection DataBaseAccess::getConnection() {
  const std::string installed = getDBInstallPath();
  if (!fileExists(installed)) {
    Debug::Log("Database not in Persistent path");
    const auto read = engine::PackageFile::read(engine::PackageFile::assetLocation(getDBNameZip()));
    if (!read.bytes) {
      Debug::Log(read.error);
      throw std::runtime_error("no packaged archive " + getDBNameZip());
    }
    // The archive has to leave its database at the installed path, because that is the file opened
    // below.
    QuestionPack::install(*read.bytes, getName(), engine::Application::persistentDataPath());
    Debug::Log("Database written");
  }
  return open(installed);
}

DataBaseAccess::Connection DataBaseAccess::open(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  const int result = sqlite3_open_v2(fileUri(file).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  // Ownership is taken before the result is checked: SQLite usually hands back a handle even when
  // opening fails, and it must be closed. It is null only when memory ran out, hence the separate
  // text below.
  Connection connection(db);
  if (result != SQLITE_OK) {
    throw std::runtime_error("Cannot open " + file.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
  }
  QuestionPack::harden(db);
  return connection;
}

std::optional<preguntes> DataBaseAccess::drawRow(sqlite3* db, int d) {
  // Declared first so that it covers the table check too and outlives both statements.
  QuestionPack::QueryBudget budget(db);
  QuestionPack::checkTable(db);
  SqliteStatement count(db, "SELECT COUNT(*) FROM preguntes WHERE dificultat <= ?");
  count.bind(1, d);
  const int rows = count.step() ? count.integer(0) : 0;
  int index = 0;
  // The distribution needs a lower bound no greater than the upper, so zero rows must skip it;
  // offset 0 then finds nothing and the result is empty. With 40 matching rows the offset runs
  // from 0 to 39.
  if (rows > 0) index = std::uniform_int_distribution<int>(0, rows - 1)(StringUtil::rnd());
  SqliteStatement select(db, "SELECT " + QuestionPack::selectList() + " FROM preguntes WHERE dificultat <= ? LIMIT 1 OFFSET ?");
  select.bind(1, d);
  select.bind(2, index);
  if (!select.step()) return std::nullopt;
  return QuestionPack::rowFrom(select);
}

// Must run before the connection is made, so that the install step finds the file gone. Storing 1
// turns later calls into no-ops.
void DataBaseAccess::deleteDB() {
  if (!isDeleteBDD()) return;
  if (fileExists(getDBInstallPath())) removeFile(getDBInstallPath());
  saveDeleteDBB(1);
}

bool DataBaseAccess::isDeleteBDD() { return KeyValueStore::GetInt(AppParams::deleteDBB, 0) == 0; }

void DataBaseAccess::saveDeleteDBB(int isDelete) { KeyValueStore::SetInt(AppParams::deleteDBB, isDelete); }

std::string DataBaseAccess::getName() {
  std::string name = Idioma::getIdioma();
  // The code is checked in lower case and returned in upper case, so a stored "En" is accepted as
  // "en" and gives "EN".
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!Idioma::isLanguageCode(name)) name = Idioma::ENGLISH;
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// For "EN" the packaged archive is "EN.zip" and the installed file "EN.rar", which is opened as a
// SQLite database despite its ending.
std::string DataBaseAccess::getDBName() { return getName() + ".rar"; }

std::string DataBaseAccess::getDBNameZip() { return getName() + ".zip"; }

std::string DataBaseAccess::getDBInstallPath() {
  return engine::Application::persistentDataPath().string() + "/" + getDBName();
}

std::string DataBaseAccess::getDBInstallPathZip() {
  return engine::Application::persistentDataPath().string() + "/" + getDBNameZip();
}

std::string DataBaseAccess::getPreguntaActual() { return KeyValueStore::GetString(QUESTION, ""); }

void DataBaseAccess::savePreguntaActual(const std::string& pregunta) {
  // The old value must be copied before it is overwritten: with A current, saving B leaves B
  // current and A previous.
  savePreguntaActual2(getPreguntaActual());
  KeyValueStore::SetString(QUESTION, pregunta);
}

std::string DataBaseAccess::getPreguntaActual2() { return KeyValueStore::GetString(QUESTION2, ""); }

void DataBaseAccess::savePreguntaActual2(const std::string& pregunta) { KeyValueStore::SetString(QUESTION2, pregunta); }
