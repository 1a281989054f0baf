#pragma once

#include <string>

/// The game mode and the counters of the current run, kept in the settings store and read
/// and written at every use, with the wire position of the current question's right answer.
class GameControlPrefs {
 public:
  static constexpr const char* MODE = "MODE";
  static constexpr int MODE_10 = 1;
  static constexpr int MODE_KRASP = 2;
  static constexpr int MODE_LEVELS = 3;
  static constexpr const char* LEVEL = "LEVEL";
  static constexpr const char* SUCCESS = "SUCCESS";
  static constexpr const char* SCORE = "SCORE";
  static constexpr const char* CORRECT_ANSWER = "CORRECT_ANSWER";

  static int getMode();
  static void setMode(int play_mode);
  static bool isMode10();
  static bool isModeKrasp();
  static bool isModeLevels();

  /// Bombs presented in this run.
  static int getLevel();
  static std::string getLevelText();
  static void setLevel(int value);
  static void increaseLevel();
  static bool isLastLevel();

  /// Bombs defused in this run.
  static int getLevelSuccess();
  static void setLevelSuccess(int value);
  static void increaseLevelSuccess();
  /// An open-ended run is over once a bomb has exploded.
  static bool isKraspFinished();
  static bool isLevelFinished();

  /// Points of this run.
  static int getScore();
  static void setScore(int value);
  static void increasePuntuation(int value);

  /// The right answer's wire position, always as text ("0" to "3").
  static std::string getCorrectAnswer();
  static void setCorrectAnswer(const std::string& value);
  /// The stored position equals `actual_answer` character by character.
  static bool isCorrectAnswer(const std::string& actual_answer);
};
