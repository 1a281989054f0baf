/*
 * Checks how LayoutGroup::arrange() places children along its axis. Sizes and spacing go in,
 * arrange() runs, and each child's anchoredPosition is compared with a hand-worked centre. Showing
 * a hidden child moves nothing here until arrange() is called again.
 */
#include "platform/ui/LayoutGroup.h"

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"

using namespace engine;

namespace {

GameObject& sized(GameObject& parent, const char* name, Vector2 size, bool active = true) {
  GameObject& child = parent.addChild(name, active);
  child.transform().sizeDelta = size;
  return child;
}

TEST(LayoutGroupTest, ShownChildrenLineUpCentredAndHiddenOnesTakeNoRoom) {
  GameObject column("Column");
  LayoutGroup& layout = column.AddComponent<LayoutGroup>();
  layout.spacing = 10;
  GameObject& top = sized(column, "Top", {300, 100});
  GameObject& hidden = sized(column, "Hidden", {300, 500}, false);
  GameObject& bottom = sized(column, "Bottom", {200, 50});
  layout.arrange();
  // 100 + 10 + 50 = 160 high, centred: the top child's centre 30 above the middle.
  EXPECT_EQ(top.transform().anchoredPosition(), (Vector2{0, 30}));
  EXPECT_EQ(bottom.transform().anchoredPosition(), (Vector2{0, -55}));

  // Now 100 + 10 + 500 + 10 + 50 = 670 high, so the top edge is at 335. Top's centre is 335 - 50 =
  // 285, and Hidden's is 335 - 100 - 10 - 250 = -25.
  hidden.SetActive(true);
  layout.arrange();
  EXPECT_EQ(top.transform().anchoredPosition(), (Vector2{0, 285})) << "670 high now";
  EXPECT_EQ(hidden.transform().anchoredPosition(), (Vector2{0, -25}));

  GameObject row("Row");
  LayoutGroup& across = row.AddComponent<LayoutGroup>();
  across.axis = LayoutGroup::Axis::Horizontal;
  across.spacing = 20;
  GameObject& left = sized(row, "Left", {100, 40});
  GameObject& right = sized(row, "Right", {100, 40});
  across.arrange();
  EXPECT_EQ(left.transform().anchoredPosition(), (Vector2{-60, 0})) << "left to right";
  EXPECT_EQ(right.transform().anchoredPosition(), (Vector2{60, 0}));
}

}  // namespace
