/*
 * Measures the gaps above and below the main menu's bomb picture, so that a layout change cannot
 * push it into its neighbours.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/GameObject.h"
#include "tests/support/MainSceneTest.h"

using namespace engine;

namespace {

using MenuLayoutTest = MainSceneTest;

TEST_F(MenuLayoutTest, TheMenusBombKeepsClearOfTheModeButtonsAndTheSubtitle) {
  startGame();
  // Canvas units between the bomb and what stands next to it.
  constexpr float kClearance = 24;
  Rect bomb = object("Canvas/Frame/CanvasMainMenu/ImageLogo").transform().worldRect();
  Rect first = object("ButtonMode10").transform().worldRect();
  Rect subtitle = object("TextSubtitle").transform().worldRect();
  float scale = object("Canvas/Frame").transform().lossyScale().y;
  // World y grows upwards, so the gap runs from the button's top edge to the bomb's bottom; at a
  // scale of 0.5 it must be 12.
  EXPECT_GE(bomb.y - (first.y + first.height), kClearance * scale) << "the bomb touches the first mode button";
  EXPECT_GE(subtitle.y - (bomb.y + bomb.height), 0) << "the bomb runs into the subtitle";
}

}  // namespace
