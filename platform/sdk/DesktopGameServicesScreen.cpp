/*
 * Turns a page into a tree of UI objects under one root canvas and hands that tree to the
 * persistent scene. `show` first closes the screen that stands, builds the new one, then makes it
 * the current one and directs the keys to it. `close` and `OnDestroy` release both, but only while
 * the screen is still the current one, so an old screen that is destroyed late cannot take the
 * keys from its successor.
 */
#include "platform/sdk/DesktopGameServicesScreen.h"

#include <memory>

#include "platform/base/Outbox.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FrameFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

// The service's own look, apart from the game's.
constexpr Color kBackdrop{0, 0, 0, 0.7f};
constexpr Color kSheet{0.95f, 0.96f, 0.97f, 1};
constexpr Color kHeader{0.06f, 0.36f, 0.25f, 1};
constexpr Color kRow{1, 1, 1, 1};
constexpr Color kRowHighlighted{0.86f, 0.95f, 0.9f, 1};
constexpr Color kInk{0.1f, 0.12f, 0.14f, 1};
constexpr Color kInkSoft{0.3f, 0.33f, 0.37f, 1};
constexpr Color kInkAccent{0.02f, 0.38f, 0.24f, 1};
constexpr Color kOnHeader{1, 1, 1, 1};
// Sizes are in the units of the frame. A row takes 150 + 14 = 164, so the seven rows of a full
// single board need 7 * 164 - 14 = 1134, and the list under a subtitle is 1300 high.
constexpr float kSheetWidth = 980;
constexpr float kSheetHeight = 1640;
constexpr float kHeaderHeight = 190;
constexpr float kRowHeight = 150;
constexpr float kRowGap = 14;

// The one screen on show, shared by all functions here. Whoever clears it must also drop the key
// taker.
Ref<DesktopGameServicesScreen>& current() {
  static Ref<DesktopGameServicesScreen> screen;
  return screen;
}

/// Places `object` by anchors, pivot, position and size in its parent.
void place(GameObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size) {
  // `size` is added to the span between the anchors: with equal anchors it is the object's own
  // size, with stretched ones a negative value insets it.
  Transform& t = object.transform();
  t.anchorMin = anchorMin;
  t.anchorMax = anchorMax;
  t.pivot = pivot;
  t.sizeDelta = size;
  t.setAnchoredPosition(position);
}

Image& fill(GameObject& object, Color color) {
  Image& image = object.AddComponent<Image>();
  image.color = color;
  return image;
}

Text& write(GameObject& parent, const std::string& name, const std::string& text, int size, Color color,
            TextAnchor alignment) {
  // The label fills its parent, so callers place the parent and leave the label alone.
  GameObject& object = parent.addChild(name);
  object.transform().stretch();
  Text& label = object.AddComponent<Text>();
  label.text = text;
  label.fontSize = size;
  label.color = color;
  label.alignment = alignment;
  label.bestFit = true;
  // Text that does not fit may shrink to two thirds of its size, in whole numbers: 44 goes down to
  // 29.
  label.minFontSize = size * 2 / 3;
  return label;
}

void buildRow(GameObject& list, std::size_t index, const DesktopGameServicesScreen::Row& row) {
  GameObject& object = list.addChild("Row" + std::to_string(index + 1));
  // Rows hang from the top of the list: the third one, index 2, starts 2 * 164 = 328 below it.
  float top = static_cast<float>(index) * (kRowHeight + kRowGap);
  place(object, {0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {0, kRowHeight});
  fill(object, row.highlighted ? kRowHighlighted : kRow);
  // A row without an action gets no button at all.
  if (row.onClick) object.AddComponent<Button>().onClick.AddListener(row.onClick);
  GameObject& name = object.addChild("Name");
  // Values are short (a score, a tick, a percentage): the names take most of the row.
  constexpr float kNameShare = 0.78f;
  // An inset of 20 on both sides, then a shift of 20 to the right: the name starts 40 from the
  // row's left edge and ends where the value's share begins.
  place(name, {0, 0.4f}, {kNameShare, 1}, {0.5f, 0.5f}, {20, 0}, {-40, 0});
  write(name, "TextName", row.name, 44, kInk, TextAnchor::MiddleLeft).bold = true;
  GameObject& detail = object.addChild("Detail");
  place(detail, {0, 0}, {kNameShare, 0.42f}, {0.5f, 0.5f}, {20, 6}, {-40, 0});
  write(detail, "TextDetail", row.detail, 32, kInkSoft, TextAnchor::MiddleLeft);
  GameObject& value = object.addChild("Value");
  place(value, {kNameShare, 0}, {1, 1}, {0.5f, 0.5f}, {-20, 0}, {-20, 0});
  write(value, "TextValue", row.value, 52, row.highlighted ? kInkAccent : kInk, TextAnchor::MiddleRight).bold = true;
}

// Writes down what the player can read in the rows, or the empty text when there are none. The
// subtitle is not part of the record.
std::vector<std::string> record(const DesktopGameServicesScreen::Page& page) {
  std::vector<std::string> lines{page.kind, page.title};
  for (const auto& row : page.rows) lines.push_back(row.name + " | " + row.value + " | " + row.detail);
  if (page.rows.empty()) lines.push_back(page.emptyText);
  return lines;
}

}  // namespace

void DesktopGameServicesScreen::show(const Page& page) {
  // The old screen goes first, while it is still the current one, so that it gives up the keys
  // before the new screen takes them.
  closeShown();
  auto root = std::make_unique<GameObject>(kRootName);
  root->transform().stretch();
  root->AddComponent<Canvas>().sortingOrder = kSortingOrder;
  DesktopGameServicesScreen& screen = root->AddComponent<DesktopGameServicesScreen>();
  screen.kind_ = page.kind;
  GameObject& backdrop = root->addChild("Backdrop");
  backdrop.transform().stretch();
  // The backdrop and the sheet are raycast targets, so a press beside the buttons ends here and
  // does not reach the game beneath.
  fill(backdrop, kBackdrop).raycastTarget = true;

  GameObject& frame = root->addChild("Frame");
  frame.AddComponent<FrameFitter>();
  GameObject& sheet = frame.addChild("Sheet");
  place(sheet, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kSheetWidth, kSheetHeight});
  fill(sheet, kSheet).raycastTarget = true;

  GameObject& header = sheet.addChild("Header");
  place(header, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kHeaderHeight});
  fill(header, kHeader);
  GameObject& title = header.addChild("Title");
  // Leaves 20 free at the left and 240 at the right, where the close button takes up 24 + 200 =
  // 224.
  place(title, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-110, 0}, {-260, -30});
  write(title, "TextTitle", page.title, 60, kOnHeader, TextAnchor::MiddleLeft).bold = true;

  // The button keeps a `Ref` and checks it on a click instead of relying on the screen still being
  // there.
  Ref<DesktopGameServicesScreen> self(&screen);
  GameObject& closeButton = header.addChild("ButtonClose");
  place(closeButton, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-24, 0}, {200, 110});
  fill(closeButton, {1, 1, 1, 0.18f});
  closeButton.AddComponent<Button>().onClick.AddListener([self] {
    if (auto* shownNow = self.get()) shownNow->close();
  });
  write(closeButton, "Text", page.closeText, 40, kOnHeader, TextAnchor::MiddleCenter).bold = true;

  float listTop = kHeaderHeight + 24;
  if (!page.subtitle.empty()) {
    GameObject& subtitle = sheet.addChild("Subtitle");
    place(subtitle, {0, 1}, {1, 1}, {0.5f, 1}, {0, -listTop}, {-60, 80});
    write(subtitle, "TextSubtitle", page.subtitle, 38, kInkSoft, TextAnchor::MiddleLeft);
    // The subtitle's height of 80 and a gap of 16.
    listTop += 96;
  }
  GameObject& list = sheet.addChild("Rows");
  // From under the header (and subtitle) to a margin above the sheet's bottom.
  constexpr float kBottomMargin = 30;
  // With a subtitle `listTop` is 310: the list is 1640 - 340 = 1300 high and its centre moves down
  // by 140, which puts its top 310 under the sheet's top and its bottom 30 above the sheet's.
  place(list, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -(listTop - kBottomMargin) / 2}, {-48, -(listTop + kBottomMargin)});
  if (page.rows.empty()) {
    GameObject& empty = list.addChild("Empty");
    place(empty, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kRowHeight});
    write(empty, "TextEmpty", page.emptyText, 44, kInkSoft, TextAnchor::MiddleCenter);
  }
  for (std::size_t i = 0; i < page.rows.size(); ++i) buildRow(list, i, page.rows[i]);

  current() = &screen;
  // While a screen is open each key counts as taken, whether or not it does anything; only
  // "escape" and "back" close the screen.
  Input::setKeyTaker([](const std::string& key) {
    DesktopGameServicesScreen* open = shown();
    if (!open) return false;
    if (key == "escape" || key == "back") open->close();
    return true;
  });
  Outbox::record(kShownAction, record(page));
  // The scene takes ownership last, when the tree is complete.
  SceneManager::persistentScene().adoptRoot(std::move(root));
}

DesktopGameServicesScreen* DesktopGameServicesScreen::shown() { return current().get(); }

void DesktopGameServicesScreen::closeShown() {
  if (DesktopGameServicesScreen* open = shown()) open->close();
}

void DesktopGameServicesScreen::close() {
  // The button, the back key and a following `show` can all lead here; the flag lets the object be
  // destroyed only once.
  if (closed_) return;
  closed_ = true;
  // Cleared here and not left to `OnDestroy`, so `shown()` is null as soon as `close` returns.
  if (current().get() == this) {
    current() = nullptr;
    Input::setKeyTaker(nullptr);
  }
  GameObject::Destroy(&gameObject());
}

// Covers a screen that is destroyed without `close`. After `close` the test fails, and a newer
// screen keeps its place and its keys.
void DesktopGameServicesScreen::OnDestroy() {
  if (current().get() == this) {
    current() = nullptr;
    Input::setKeyTaker(nullptr);
  }
}

}  // namespace engine
