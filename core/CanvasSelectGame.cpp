/*
 * Keeps the played level and the highest unlocked level in the key-value store, and paints the
 * level buttons from the latter whenever the screen is enabled. A table indexed by level gives the
 * bombs to defuse, and a level is finished when the run's successes equal that number.
 */
#include "core/CanvasSelectGame.h"

#include <cmath>
#include <cstdlib>

#include "core/GameControlPrefs.h"
#include "core/NumberText.h"
#include "platform/base/Math.h"
#include "platform/device/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "toolkit/Logs.h"

using engine::KeyValueStore;

namespace {

std::array<int, 40> ladder() {
  std::array<int, 40> bombs{};
  for (int i = 0; i < 40; ++i) bombs[static_cast<std::size_t>(i)] = i;
  return bombs;
}

/// The ladder entry at `index`, or 0 outside the table.
int bombsAt(int index) {
  if (index < 0 || index >= static_cast<int>(CanvasSelectGame::bombesPerNivell.size())) return 0;
  return CanvasSelectGame::bombesPerNivell[static_cast<std::size_t>(index)];
}

}  // namespace

const std::array<int, 40> CanvasSelectGame::bombesPerNivell = ladder();

void CanvasSelectGame::setPlayLevel(int value) { KeyValueStore::SetInt(lastLevel, value); }
int CanvasSelectGame::getPlayLevel() { return KeyValueStore::GetInt(lastLevel, 1); }

// Looks up the level that asks for this many bombs; a number not in the table leaves the played
// level as it was.
void CanvasSelectGame::setPlayBombsLevel(int bombsLevel) {
  for (std::size_t i = 0; i < bombesPerNivell.size(); ++i) {
    if (bombesPerNivell[i] == bombsLevel) {
      setPlayLevel(static_cast<int>(i));
      return;
    }
  }
}

int CanvasSelectGame::getPlayBombsLevel() { return bombsAt(getPlayLevel()); }

bool CanvasSelectGame::isLevelFinished() { return bombsAt(getPlayLevel()) == GameControlPrefs::getLevelSuccess(); }

// Playing level 3 with 3 successes moves on to level 4 and unlocks it. A second call does nothing,
// because level 4 asks for 4 bombs and the successes are still 3.
void CanvasSelectGame::increaseLastLevel() {
  if (!GameControlPrefs::isModeLevels() || !isLevelFinished()) return;
  int played = getPlayLevel();
  setPlayLevel(engine::saturatingAdd(played, 1));
  setMaxLevel(engine::saturatingAdd(played, 1));
}

int CanvasSelectGame::getMaxLevel() { return KeyValueStore::GetInt(maxLevel, 1); }

// The unlocked level can only rise, so replaying level 2 with 7 unlocked keeps 7.
void CanvasSelectGame::setMaxLevel(int value) {
  if (value > getMaxLevel()) KeyValueStore::SetInt(maxLevel, value);
}

void CanvasSelectGame::OnEnable() {
  int highest = getMaxLevel();
  Logs::info("getLastLevel() " + std::to_string(highest));
  for (std::size_t a = 0; a < buttons.size(); ++a) {
    engine::Button* button = buttons[a].get();
    if (!button) continue;
    // Positions start at 0 and levels at 1: with 3 as the highest level, positions 0 to 2 are open
    // and the rest are dimmed.
    bool unlocked = static_cast<int>(a) < highest;
    button->interactable = unlocked;
    if (engine::Text* label = button->label()) label->color = {1, 1, 1, unlocked ? 1.0f : 0.5f};
  }
  scrollToLastLevel(highest);
}

// Level k sits at position k - 1, clamped to the existing buttons. The height is read from the
// button's parent, without its sign: a parent at -1500 puts the content at 1500 - 920 = 580.
void CanvasSelectGame::scrollToLastLevel(int highest) {
  if (buttons.empty()) return;
  std::size_t position = highest - 1 < 0 ? 0 : static_cast<std::size_t>(highest - 1);
  if (position >= buttons.size()) position = buttons.size() - 1;
  engine::Button* target = buttons[position].get();
  engine::GameObject* content = contentScroll.get();
  if (!target || !content || !target->gameObject().parent()) return;
  float y = target->gameObject().parent()->transform().anchoredPosition().y;
  Logs::info("correct Y: " + numberText(y));
  content->transform().setAnchoredPosition({0, std::fabs(y) - 920});
  content->transform().localPosition.z = 0;
}
