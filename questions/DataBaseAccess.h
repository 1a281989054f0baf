#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "questions/preguntes.h"

struct sqlite3;

/// The question database of the current language: installed from the packaged archive
/// into the private data folder when missing, replaced once per generation of the
/// replacement key, and drawn from by bomb number. Remembers the current and previous
/// shuffled question strings.
class DataBaseAccess {
 public:
  static constexpr const char* QUESTION = "QUESTION_ACTUAL";
  static constexpr const char* QUESTION2 = "QUESTION_ACTUAL2";

  struct ConnectionCloser {
    void operator()(sqlite3* db) const;
  };
  using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

  /// Draws, shuffles and stores a question for bomb number `id` and returns its shuffled
  /// string; the empty text, with nothing stored, when no question can be drawn.
  static std::string GetQuestion(int id);
  /// Loads ahead what the first draw of the process would load in the frame that shows its
  /// question: the cipher library, which it runs once, and the archive library. For a frame
  /// with time to spare; a failure is left for the draw to meet and report.
  static void prepareFirstDraw();
  /// 1 up to bomb 1, 2 for bombs 2 to 4, 3 from bomb 5.
  static int getDificultat(int id);
  /// An open, read-only connection to the current language's database, installed first if
  /// missing. Throws std::runtime_error when the database cannot be installed or opened.
  static Connection getConnection();
  /// Opens an installed database file read-only (never creating it), with the bounds of
  /// `QuestionPack::harden`. Throws std::runtime_error when it cannot be opened.
  static Connection open(const std::filesystem::path& file);
  /// The row at a random offset among the rows of difficulty at most `d`, in table order;
  /// nothing when no row matches. Every query runs within a `QuestionPack::QueryBudget`.
  /// Throws std::runtime_error when the file is not a question database.
  static std::optional<preguntes> drawRow(sqlite3* db, int d);

  /// The one-time replacement: deletes the installed database while the flag reads 0.
  static void deleteDB();
  static bool isDeleteBDD();
  static void saveDeleteDBB(int isDelete);

  /// The current language code in upper case; "EN", the first language, when the stored code
  /// is not one of the game's, so that no other stored text ever reaches a file path.
  static std::string getName();
  static std::string getDBName();
  static std::string getDBNameZip();
  static std::string getDBInstallPath();
  static std::string getDBInstallPathZip();

  static std::string getPreguntaActual();
  /// Moves the current question to the previous one, then stores `pregunta` as current.
  static void savePreguntaActual(const std::string& pregunta);
  static std::string getPreguntaActual2();
  static void savePreguntaActual2(const std::string& pregunta);
};
