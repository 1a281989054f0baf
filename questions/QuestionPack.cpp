/*
 * Turns clear question sources into enciphered pack archives and reads such packs back. On the way
 * out, build parses and checks a source, compares it with the core while the text is still clear,
 * enciphers the rows and puts a database image into a zip. On the way in, install copies the
 * database out of an archive, and readRows opens one in memory, restricts the connection, checks
 * the table and returns the rows still enciphered. The column order given by columns is shared by
 * the parser, the comparison, the insert and the select.
 */
#include "questions/QuestionPack.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "platform/base/Debug.h"
#include "questions/SqliteStatement.h"
#include "questions/StringUtil.h"
#include "toolkit/Utf8.h"

namespace {

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

Database openMemory() {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    // A failed open can still leave a handle that must be closed, and its message has to be copied
    // first, since it belongs to the handle.
    sqlite3_close_v2(db);
    throw std::runtime_error("Cannot open a database: " + message);
  }
  return Database(db);
}

/// A whole number in decimal with an optional sign, nothing else.
bool parseInt(const std::string& text, int& value) {
  // Nine characters keep std::stoi within a 32-bit int: the largest value is 999999999. The minus
  // sign counts, so a negative number has at most 8 digits.
  if (text.empty() || text.size() > 9) return false;
  std::size_t start = text[0] == '-' ? 1 : 0;
  if (start == text.size()) return false;
  for (std::size_t i = start; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  value = std::stoi(text);
  return true;
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot read " + file.string());
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// Positions in this list are relied on elsewhere: parseSource reads fields 0 to 8 by index,
// checkAgainstCore names a column by offset, and databaseBytes binds its values in the same order.
// A change here needs the same change there.
const std::vector<std::string>& QuestionPack::columns() {
  static const std::vector<std::string> names = {"tema",      "dificultat", "pregunta",    "solucio", "resposta1",
                                                 "resposta2", "resposta3",  "tematrivial", "mida"};
  return names;
}

std::string QuestionPack::codeOf(const std::filesystem::path& file) {
  std::string code = file.stem().string();
  for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return code;
}

// Walks the text line by line; the first line that is not empty must be the header, and later ones
// become rows. Both rows and lines grow together, so lines[i] is the file line of rows[i].
std::vector<preguntes> QuestionPack::parseSource(const std::string& text, const std::string& fileName,
                                                std::vector<int>* lines) {
  std::vector<preguntes> rows;
  if (lines) lines->clear();
  const auto& names = columns();
  std::size_t start = 0;
  int number = 0;
  bool header = false;
  bool easy = false;
  // Skips a UTF-8 byte order mark, which would otherwise stick to the first header name and make
  // it differ from "tema".
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) start = 3;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto fail = [&](const std::string& reason) {
      throw std::runtime_error(fileName + ":" + std::to_string(number) + ": " + reason);
    };
    if (!Utf8::isValid(line)) fail("not valid UTF-8");
    if (line.empty()) continue;
    std::vector<std::string> fields = StringUtil::split(line, '\t');
    if (fields.size() != names.size()) {
      fail("expected " + std::to_string(names.size()) + " tab-separated columns, found " +
           std::to_string(fields.size()));
    }
    for (auto& field : fields) field = StringUtil::trim(field);
    if (!header) {
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (fields[i] != names[i]) fail("header column " + std::to_string(i + 1) + " must be \"" + names[i] + "\"");
      }
      header = true;
      continue;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (fields[i].find(';') != std::string::npos) fail("\";\" in column " + names[i]);
      // The limit is in bytes, so a letter such as "é" counts twice. harden derives its value
      // limit from the same constant.
      if (fields[i].size() > preguntes::kMaxTextBytes) {
        fail("column " + names[i] + " is longer than " + std::to_string(preguntes::kMaxTextBytes) + " bytes");
      }
    }
    preguntes row;
    row.tema = fields[0];
    if (fields[1] != "1" && fields[1] != "2" && fields[1] != "3") {
      fail("difficulty must be 1, 2 or 3, found \"" + fields[1] + "\"");
    }
    row.dificultat = fields[1][0] - '0';
    row.pregunta = fields[2];
    row.solucio = fields[3];
    row.resposta1 = fields[4];
    row.resposta2 = fields[5];
    row.resposta3 = fields[6];
    if (row.pregunta.empty()) fail("empty question");
    for (std::size_t i = 3; i <= 6; ++i) {
      if (fields[i].empty()) fail("empty answer in column " + names[i]);
    }
    for (std::size_t i = 3; i <= 6; ++i) {
      for (std::size_t j = i + 1; j <= 6; ++j) {
        if (fields[i] == fields[j]) fail("answers " + names[i] + " and " + names[j] + " are the same");
      }
    }
    if (!parseInt(fields[7], row.tematrivial)) fail("column tematrivial must be a whole number");
    if (!parseInt(fields[8], row.mida)) fail("column mida must be a whole number");
    easy = easy || row.dificultat == 1;
    rows.push_back(std::move(row));
    if (lines) lines->push_back(number);
  }
  if (!header) throw std::runtime_error(fileName + ":1: missing the header row");
  if (!easy) throw std::runtime_error(fileName + ":" + std::to_string(number) + ": no question of difficulty 1");
  return rows;
}

std::vector<preguntes> QuestionPack::readSource(const std::filesystem::path& source, std::vector<int>* lines) {
  return parseSource(readFile(source), source.string(), lines);
}

// Scans left to right. Digits are gathered with their inner separators dropped, Roman numerals are
// converted, and other bytes are passed over, so "Louis XIV, 1 000" gives "14" and "1000".
std::vector<std::string> QuestionPack::numbersIn(const std::string& text) {
  // Reading past the end gives 0, which is neither a digit nor a word byte, so the lookahead below
  // needs no bounds checks of its own.
  const auto at = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0; };
  const auto digit = [&](std::size_t i) { return std::isdigit(at(i)) != 0; };
  // A byte that continues a word: an ASCII letter or digit, or any byte of a UTF-8 sequence.
  const auto wordByte = [&](std::size_t i) { return std::isalnum(at(i)) != 0 || at(i) >= 0x80; };
  // The length of a separator that may stand inside a number at `i`: ".", ",", "'", a space,
  // a no-break space (U+00A0), a thin space (U+2009) or a narrow no-break space (U+202F).
  const auto separator = [&](std::size_t i) -> std::size_t {
    for (const std::string sep : {".", ",", "'", " ", "\xC2\xA0", "\xE2\x80\x89", "\xE2\x80\xAF"}) {
      if (text.compare(i, sep.size(), sep) == 0) return sep.size();
    }
    return 0;
  };
  std::vector<std::string> numbers;
  std::size_t i = 0;
  while (i < text.size()) {
    if (digit(i)) {
      std::string number;
      while (true) {
        while (digit(i)) number += text[i++];
        const std::size_t sep = i < text.size() ? separator(i) : 0;
        // A separator counts only with a digit right after it: "1,5" gives "15", while in "1, 5"
        // the comma is followed by a space and two numbers result.
        if (sep == 0 || !digit(i + sep)) break;
        i += sep;
      }
      numbers.push_back(number);
      continue;
    }
    // A word of two or more of the letters I, V and X that reads as a Roman numeral ("III",
    // "XIV") is a number too, so "Louis XIV" and "Louis 14" agree. Single letters stay words.
    if ((i == 0 || !wordByte(i - 1)) && (text[i] == 'I' || text[i] == 'V' || text[i] == 'X')) {
      std::size_t end = i;
      while (text[end] == 'I' || text[end] == 'V' || text[end] == 'X') ++end;
      // Both ends must be word boundaries: the "IX" of "MIX" fails the test above, and the "XIV"
      // of "XIVe" fails here.
      if (end - i >= 2 && !wordByte(end)) {
        const std::string word = text.substr(i, end - i);
        static const std::vector<std::string> tens = {"", "X", "XX", "XXX"};
        static const std::vector<std::string> units = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
        // Spells out 1 to 39 and compares: 14 is tens[1] + units[4], "X" + "IV". A run such as
        // "IIX" matches no spelling and adds nothing.
        for (int value = 1; value < 40; ++value) {
          if (tens[static_cast<std::size_t>(value / 10)] + units[static_cast<std::size_t>(value % 10)] == word) {
            numbers.push_back(std::to_string(value));
            break;
          }
        }
      }
      i = end;
      continue;
    }
    ++i;
  }
  return numbers;
}

namespace {

std::string listed(std::vector<std::string> numbers) {
  if (numbers.empty()) return "none";
  std::string text;
  for (const auto& n : numbers) text += (text.empty() ? "" : " ") + n;
  return text;
}

}  // namespace

// Compares row i with core row i, so order matters. The shared length is checked first and the
// counts last, so a row dropped in the middle tends to be reported near its place through a
// differing topic or difficulty, not as a short file.
void QuestionPack::checkAgainstCore(const std::vector<preguntes>& rows, const std::vector<int>& lines,
                                    const std::string& fileName, const std::vector<preguntes>& core,
                                    const std::vector<int>& coreLines, const std::string& coreName) {
  const auto lineOf = [](const std::vector<int>& numbers, std::size_t i) {
    return i < numbers.size() ? numbers[i] : static_cast<int>(i) + 2;
  };
  const auto& names = columns();
  for (std::size_t i = 0; i < rows.size() && i < core.size(); ++i) {
    const preguntes& row = rows[i];
    const preguntes& model = core[i];
    const std::string where = " (" + coreName + ":" + std::to_string(lineOf(coreLines, i)) + ")";
    const auto fail = [&](const std::string& reason) {
      throw std::runtime_error(fileName + ":" + std::to_string(lineOf(lines, i)) + ": " + reason);
    };
    if (row.mida != kCoreRow && row.mida != kLocalRow) {
      fail("column mida must be " + std::to_string(kCoreRow) + " (core row) or " + std::to_string(kLocalRow) +
           " (local row), found " + std::to_string(row.mida));
    }
    if (row.dificultat != model.dificultat) {
      fail("difficulty " + std::to_string(row.dificultat) + " where the core has " +
           std::to_string(model.dificultat) + where);
    }
    if (row.tematrivial != model.tematrivial) {
      fail("topic " + std::to_string(row.tematrivial) + " where the core has " + std::to_string(model.tematrivial) +
           where + ": the rows must keep the core's order");
    }
    // A local row asks another question, so its numbers have nothing to match; difficulty and
    // topic were compared above.
    if (row.mida == kLocalRow) continue;
    const std::vector<const std::string*> fields = {&row.pregunta, &row.solucio, &row.resposta1, &row.resposta2,
                                                    &row.resposta3};
    const std::vector<const std::string*> modelFields = {&model.pregunta, &model.solucio, &model.resposta1,
                                                         &model.resposta2, &model.resposta3};
    for (std::size_t f = 0; f < fields.size(); ++f) {
      // Compared as sets: a translation may order its numbers otherwise or say one twice
      // ("de 4 em 4 anos" for "every 4 years"). A question may also write in figures what the
      // core says in words ("II wojna" for "the Second World War"), so there the translation
      // only needs every number of the core.
      const auto distinct = [](std::vector<std::string> numbers) {
        // std::unique drops only neighbouring duplicates and std::includes needs sorted ranges,
        // hence the sort. The order is that of strings, which serves both.
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        return numbers;
      };
      const auto mine = distinct(numbersIn(*fields[f]));
      const auto theirs = distinct(numbersIn(*modelFields[f]));
      // With 1939 and 2 in the translated question and 1939 in the core, includes holds; the same
      // pair in an answer would fail, as answers need equal sets.
      const bool same = f == 0 ? std::includes(mine.begin(), mine.end(), theirs.begin(), theirs.end()) : mine == theirs;
      if (!same) {
        fail("numbers " + listed(mine) + " in column " + names[f + 2] + " where the core has " + listed(theirs) +
             where);
      }
    }
  }
  if (rows.size() < core.size()) {
    const int next = rows.empty() ? 2 : lineOf(lines, rows.size() - 1) + 1;
    throw std::runtime_error(fileName + ":" + std::to_string(next) + ": " + std::to_string(rows.size()) +
                             " questions where the core " + coreName + " has " + std::to_string(core.size()));
  }
  if (rows.size() > core.size()) {
    throw std::runtime_error(fileName + ":" + std::to_string(lineOf(lines, core.size())) + ": question " +
                             std::to_string(core.size() + 1) + " is beyond the " + std::to_string(core.size()) +
                             " questions of the core " + coreName);
  }
}

// Only the question and right answer are enciphered; the three other answers, the topic and the
// numbers stay readable in the database. shufledQuestion is emptied in the copy.
preguntes QuestionPack::encipher(const preguntes& clear) {
  preguntes stored = clear;
  stored.pregunta = StringUtil::EncryptUsernamePassword(clear.pregunta);
  stored.solucio = StringUtil::EncryptUsernamePassword(clear.solucio);
  stored.shufledQuestion.clear();
  return stored;
}

preguntes QuestionPack::decipher(const preguntes& stored) {
  preguntes clear = stored;
  clear.pregunta = preguntes::getDecode(StringUtil::trim(stored.pregunta));
  clear.solucio = preguntes::getDecode(StringUtil::trim(stored.solucio));
  return clear;
}

std::string QuestionPack::databaseBytes(const std::vector<preguntes>& storedRows) {
  Database db = openMemory();
  SqliteStatement::execute(db.get(),
                           "CREATE TABLE preguntes (tema TEXT, dificultat INTEGER, pregunta TEXT, solucio TEXT, "
                           "resposta1 TEXT, resposta2 TEXT, resposta3 TEXT, tematrivial INTEGER, mida INTEGER)");
  SqliteStatement::execute(db.get(), "BEGIN");
  {
    SqliteStatement insert(db.get(), "INSERT INTO preguntes VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const preguntes& row : storedRows) {
      insert.bind(1, row.tema);
      insert.bind(2, row.dificultat);
      insert.bind(3, row.pregunta);
      insert.bind(4, row.solucio);
      insert.bind(5, row.resposta1);
      insert.bind(6, row.resposta2);
      insert.bind(7, row.resposta3);
      insert.bind(8, row.tematrivial);
      insert.bind(9, row.mida);
      insert.step();
      // SQLite refuses new bindings on a statement that has been stepped and not reset, so this
      // must come before the next row.
      insert.reset();
    }
  }
  SqliteStatement::execute(db.get(), "COMMIT");
  sqlite3_int64 size = 0;
  // sqlite3_serialize allocates the image with SQLite's allocator, so it must go back through
  // sqlite3_free; the returned string is a copy.
  std::unique_ptr<unsigned char, decltype(&sqlite3_free)> image(sqlite3_serialize(db.get(), "main", &size, 0),
                                                                &sqlite3_free);
  if (!image) throw std::runtime_error("Cannot serialize the question database");
  return std::string(reinterpret_cast<const char*>(image.get()), static_cast<std::size_t>(size));
}

void QuestionPack::writeArchive(const std::filesystem::path& zip, const std::string& code,
                                const std::vector<preguntes>& storedRows) {
  ZipArchive::write(zip, {{code + ".rar", databaseBytes(storedRows)}});
}

// The archive is written last, so a source that fails a check or the comparison leaves zip
// untouched. The comparison has to run on clear rows, because numbersIn cannot find the numbers in
// enciphered text.
void QuestionPack::build(const std::filesystem::path& source, const std::filesystem::path& zip,
                         const std::optional<std::filesystem::path>& core) {
  std::vector<int> lines;
  const std::vector<preguntes> clear = readSource(source, &lines);
  if (core) {
    std::vector<int> coreLines;
    const std::vector<preguntes> model = readSource(*core, &coreLines);
    checkAgainstCore(clear, lines, source.string(), model, coreLines, core->string());
  }
  std::vector<preguntes> stored;
  stored.reserve(clear.size());
  for (const preguntes& row : clear) stored.push_back(encipher(row));
  writeArchive(zip, codeOf(source), stored);
}

const ZipArchive::Limits& QuestionPack::limits() {
  static const ZipArchive::Limits packs{16, 2u << 20, 4u << 20};
  return packs;
}

// The entry name is built from code as given, without the upper-casing of codeOf, and without the
// fallback to another ".rar" entry that readRows has.
std::uint64_t QuestionPack::install(std::string_view archive, const std::string& code,
                                    const std::filesystem::path& folder) {
  const std::string name = code + ".rar";
  const ZipArchive::Installed installed = ZipArchive::installEntry(archive, name, folder / name, limits());
  for (const std::string& skipped : installed.skipped) {
    engine::Debug::LogWarning("Skipped the entry \"" + Utf8::sanitize(skipped) + "\" of " + code +
                              ".zip: only " + name + " is installed");
  }
  return installed.bytes;
}

// These settings belong to the connection, not the database, so readRows applies them before it
// loads the image.
void QuestionPack::harden(sqlite3* db) {
  // Room for a row whose every text is as long as the builder allows, enciphered.
  sqlite3_limit(db, SQLITE_LIMIT_LENGTH, static_cast<int>(32 * preguntes::kMaxTextBytes));
  sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, 1 << 16);
  sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  // Defensive mode blocks SQL that could corrupt the database file, such as writes to the schema
  // through writable_schema.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

void QuestionPack::checkTable(sqlite3* db) {
  SqliteStatement schema(db, "SELECT type, sql FROM sqlite_schema WHERE name = 'preguntes'");
  if (!schema.step() || schema.text(0) != "table") throw std::runtime_error("no table preguntes");
  std::string sql = schema.text(1);
  for (char& c : sql) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // sqlite_schema gives the type "table" to virtual tables as well, so only the statement that
  // created them tells the two apart.
  if (sql.rfind("CREATE VIRTUAL", 0) == 0) throw std::runtime_error("preguntes is a virtual table");
  SqliteStatement info(db, "SELECT name FROM pragma_table_info('preguntes')");
  std::vector<std::string> found;
  while (info.step()) found.push_back(info.text(0));
  for (const std::string& column : columns()) {
    if (std::find(found.begin(), found.end(), column) == found.end()) {
      throw std::runtime_error("the table preguntes has no column " + column);
    }
  }
}

std::string QuestionPack::selectList() {
  std::string list;
  for (const std::string& column : columns()) list += (list.empty() ? "" : ", ") + column;
  return list;
}

// SQLite calls onProgress about once per kStepsPerCall steps of its virtual machine, so the
// default of 10000000 steps gives left_ = 10000. The handler keeps a pointer to this object, so
// the object may not be copied or outlive the connection, and the destructor takes the handler off
// again.
QuestionPack::QueryBudget::QueryBudget(sqlite3* db, long long steps) : db_(db), left_(steps / kStepsPerCall) {
  sqlite3_progress_handler(db_, kStepsPerCall, &QueryBudget::onProgress, this);
}

QuestionPack::QueryBudget::~QueryBudget() { sqlite3_progress_handler(db_, 0, nullptr, nullptr); }

int QuestionPack::QueryBudget::onProgress(void* self) {
  auto* budget = static_cast<QueryBudget*>(self);
  // A non-zero result interrupts the running query. With left_ = 10000, the first 10000 calls
  // return 0 and the next returns 1.
  return --budget->left_ < 0 ? 1 : 0;
}

std::vector<preguntes> QuestionPack::readRows(const std::filesystem::path& file) {
  std::string image;
  if (file.extension() == ".zip") {
    const std::string wanted = codeOf(file) + ".rar";
    auto entries = ZipArchive::readAll(file, limits());
    auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.name == wanted; });
    if (found == entries.end()) {
      // Without an entry named after the file, as when a pack has been renamed, the first entry
      // ending in ".rar" with a longer name than that suffix is taken.
      found = std::find_if(entries.begin(), entries.end(), [](const auto& e) {
        return e.name.size() > 4 && e.name.compare(e.name.size() - 4, 4, ".rar") == 0;
      });
    }
    if (found == entries.end()) throw std::runtime_error(file.string() + " holds no question database");
    image = std::move(found->data);
  } else {
    image = readFile(file);
  }
  Database db = openMemory();
  harden(db.get());
  // SQLite reads from this buffer without copying it, so image must outlive db. It is declared
  // before db and is therefore destroyed after it.
  auto* bytes = reinterpret_cast<unsigned char*>(image.data());
  const auto size = static_cast<sqlite3_int64>(image.size());
  if (sqlite3_deserialize(db.get(), "main", bytes, size, size, SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
    throw std::runtime_error("Cannot read the database in " + file.string() + ": " + sqlite3_errmsg(db.get()));
  }
  std::vector<preguntes> rows;
  try {
    // Created before the first query, so the table check draws on the same budget as the select.
    QueryBudget budget(db.get());
    checkTable(db.get());
    SqliteStatement select(db.get(), "SELECT " + selectList() + " FROM preguntes");
    while (select.step()) rows.push_back(rowFrom(select));
  } catch (const std::exception& e) {
    throw std::runtime_error("Cannot read the database in " + file.string() + ": " + e.what());
  }
  return rows;
}

// Goes by column name, not position, so the order of the select does not matter. Unknown names are
// ignored and fields with no column keep their defaults.
preguntes QuestionPack::rowFrom(const SqliteStatement& statement) {
  preguntes row;
  for (int column = 0; column < statement.columnCount(); ++column) {
    const std::string name = statement.columnName(column);
    if (name == "tema") row.tema = statement.text(column);
    else if (name == "dificultat") row.dificultat = statement.integer(column);
    else if (name == "pregunta") row.pregunta = statement.text(column);
    else if (name == "solucio") row.solucio = statement.text(column);
    else if (name == "resposta1") row.resposta1 = statement.text(column);
    else if (name == "resposta2") row.resposta2 = statement.text(column);
    else if (name == "resposta3") row.resposta3 = statement.text(column);
    else if (name == "tematrivial") row.tematrivial = statement.integer(column);
    else if (name == "mida") row.mida = statement.integer(column);
  }
  return row;
}

// Texts are written as they stand: a row from readRows must go through decipher first to give a
// clear line. The order must match columns, which parseSource demands of the header.
std::string QuestionPack::sourceLine(const preguntes& row) {
  return row.tema + "\t" + std::to_string(row.dificultat) + "\t" + row.pregunta + "\t" + row.solucio + "\t" +
         row.resposta1 + "\t" + row.resposta2 + "\t" + row.resposta3 + "\t" + std::to_string(row.tematrivial) +
         "\t" + std::to_string(row.mida);
}
