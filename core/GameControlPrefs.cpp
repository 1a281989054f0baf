/*
 * Keeps the mode, the counters and the right answer in the key-value store, with no copy in
 * memory, so each getter sees the latest write. The tests for a finished run compare these stored
 * counters.
 */
#include "core/GameControlPrefs.h"

#include "core/CanvasSelectGame.h"
#include "platform/base/Math.h"
#include "platform/device/KeyValueStore.h"

using engine::KeyValueStore;

// The default 0 matches none of the three modes, so all mode tests are false until one is stored.
int GameControlPrefs::getMode() { return KeyValueStore::GetInt(MODE, 0); }
void GameControlPrefs::setMode(int play_mode) { KeyValueStore::SetInt(MODE, play_mode); }
bool GameControlPrefs::isMode10() { return getMode() == MODE_10; }
bool GameControlPrefs::isModeKrasp() { return getMode() == MODE_KRASP; }
bool GameControlPrefs::isModeLevels() { return getMode() == MODE_LEVELS; }

int GameControlPrefs::getLevel() { return KeyValueStore::GetInt(LEVEL, 0); }
std::string GameControlPrefs::getLevelText() { return std::to_string(getLevel()); }
void GameControlPrefs::setLevel(int value) { KeyValueStore::SetInt(LEVEL, value); }
void GameControlPrefs::increaseLevel() { setLevel(engine::saturatingAdd(getLevel(), 1)); }
// Looks at the count alone, so it is true at the tenth bomb in any mode.
bool GameControlPrefs::isLastLevel() { return getLevel() == 10; }

int GameControlPrefs::getLevelSuccess() { return KeyValueStore::GetInt(SUCCESS, 0); }
void GameControlPrefs::setLevelSuccess(int value) { KeyValueStore::SetInt(SUCCESS, value); }
void GameControlPrefs::increaseLevelSuccess() { setLevelSuccess(engine::saturatingAdd(getLevelSuccess(), 1)); }
// The level is counted when a bomb is presented, so the counters also differ while that bomb is
// still undecided. The answer is meaningful only between bombs.
bool GameControlPrefs::isKraspFinished() { return getLevel() != getLevelSuccess(); }
bool GameControlPrefs::isLevelFinished() { return CanvasSelectGame::getPlayLevel() == getLevelSuccess(); }

int GameControlPrefs::getScore() { return KeyValueStore::GetInt(SCORE, 0); }
void GameControlPrefs::setScore(int value) { KeyValueStore::SetInt(SCORE, value); }
void GameControlPrefs::increasePuntuation(int value) { setScore(engine::saturatingAdd(getScore(), value)); }

std::string GameControlPrefs::getCorrectAnswer() { return KeyValueStore::GetString(CORRECT_ANSWER, ""); }
void GameControlPrefs::setCorrectAnswer(const std::string& value) { KeyValueStore::SetString(CORRECT_ANSWER, value); }
// Both sides are text, so "01" does not match "1". With nothing stored, an empty answer matches.
bool GameControlPrefs::isCorrectAnswer(const std::string& actual_answer) { return getCorrectAnswer() == actual_answer; }
