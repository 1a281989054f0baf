#include "platform/sdk/StandInScreen.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"

namespace engine {
namespace {

struct Covering {
  const GameObject* page;
  std::function<void()> onBack;
  bool stopsClock;
};

struct Covers {
  std::vector<Covering> pages;
  /// The game's time scale while no page stops the clock.
  float heldTimeScale = 1;
  bool clockStopped = false;
};

/// Stops the game's clock while a page that stops it is up, and gives it back after.
void followClock(Covers& state) {
  const bool stop = std::any_of(state.pages.begin(), state.pages.end(), [](const auto& each) { return each.stopsClock; });
  if (stop == state.clockStopped) return;
  if (stop) {
    state.heldTimeScale = Time::timeScale();
    Time::setTimeScale(0);
  } else {
    Time::setTimeScale(state.heldTimeScale);
  }
  state.clockStopped = stop;
}

Covers& covers() {
  static Covers state;
  return state;
}

/// The back key goes to the latest page; other keys are dropped, as the game does not have
/// the keyboard while a page stands in front of it.
void grabKeys() {
  Input::setKeyTaker([](const std::string& key) {
    auto& pages = covers().pages;
    if (pages.empty()) return false;
    if ((key == "escape" || key == "back") && pages.back().onBack) {
      auto onBack = pages.back().onBack;
      onBack();
    }
    return true;
  });
}

/// Keeps the game covered for as long as its page lives: however the page goes (closed,
/// destroyed with its owner, ended with the game), the game gets its clock and keys back.
class Cover : public Component {
 public:
  void OnDestroy() override {
    Covers& state = covers();
    const GameObject* page = &gameObject();
    std::erase_if(state.pages, [page](const auto& each) { return each.page == page; });
    if (state.pages.empty()) Input::setKeyTaker(nullptr);
    followClock(state);
  }
};

}  // namespace

GameObject& StandInScreen::layer(const std::string& name, int above) {
  GameObject& root = SceneManager::persistentScene().createRoot(name);
  root.transform().stretch();
  root.AddComponent<Canvas>().sortingOrder = kSortingOrder + above;
  return root;
}

void StandInScreen::remove(Ref<GameObject>& layer) {
  if (GameObject* object = layer.get()) GameObject::Destroy(object);
  layer = nullptr;
}

void StandInScreen::coverGame(GameObject& page, std::function<void()> onBack, Wait wait) {
  Covers& state = covers();
  if (state.pages.empty()) grabKeys();
  state.pages.push_back({&page, std::move(onBack), wait == Wait::ClockAndKeys});
  followClock(state);
  page.AddComponent<Cover>();
}

bool StandInScreen::isGameCovered() { return !covers().pages.empty(); }

GameObject& StandInScreen::part(GameObject& parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                                Vector2 position, Vector2 size) {
  GameObject& object = parent.addChild(name);
  Transform& t = object.transform();
  t.anchorMin = anchorMin;
  t.anchorMax = anchorMax;
  t.sizeDelta = size;
  t.setAnchoredPosition(position);
  return object;
}

Image& StandInScreen::panel(GameObject& parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                            Vector2 position, Vector2 size, Color color) {
  Image& image = part(parent, name, anchorMin, anchorMax, position, size).AddComponent<Image>();
  image.color = color;
  return image;
}

Text& StandInScreen::label(GameObject& parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                           Vector2 position, Vector2 size, const std::string& text, int fontSize, Color color,
                           bool bold) {
  Text& label = part(parent, name, anchorMin, anchorMax, position, size).AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  label.bold = bold;
  label.bestFit = true;
  label.minFontSize = fontSize * 2 / 3;
  return label;
}

GameObject& StandInScreen::page(const std::string& name, const std::string& title, const std::string& note,
                               std::function<void()> onClose, int above) {
  GameObject& root = layer(name, above);
  Image& backdrop = root.AddComponent<Image>();
  backdrop.color = kPage;
  backdrop.raycastTarget = true;
  // A band in the marker colour along the top says at a glance that this is no real ad.
  panel(root, "Band", {0, 1}, {1, 1}, {0, -14}, {0, 28}, kMarker);
  label(root, "TextTitle", {0, 1}, {1, 1}, {0, -250}, {-160, 140}, title, 80, kMarker, true);
  label(root, "TextNote", {0, 1}, {1, 1}, {0, -420}, {-120, 200}, note, 40, kInkSoft);
  button(root, "ButtonCloseAd", {1, 1}, {-150, -110}, {240, 110}, "Close", kMarker, kInkOnMarker)
      .onClick.AddListener(std::move(onClose));
  return root;
}

GameObject& StandInScreen::banner(bool top, Vector2 size, const std::string& note, std::function<void()> onClick) {
  GameObject& root = layer("TestBanner");
  const Vector2 edge{0.5f, top ? 1.0f : 0.0f};
  Image& strip = panel(root, "Strip", edge, edge, {0, (top ? -0.5f : 0.5f) * size.y}, size, kPage);
  strip.raycastTarget = true;
  strip.gameObject().AddComponent<Button>().onClick.AddListener(std::move(onClick));
  // A marker line on the side that faces the game, then the words.
  const float line = top ? 0.0f : 1.0f;
  panel(strip.gameObject(), "Line", {0, line}, {1, line}, {0, 0}, {0, 6}, kMarker);
  label(strip.gameObject(), "TextTestBanner", {0, 0.45f}, {1, 1}, {0, 0}, {-40, -8}, "TEST BANNER",
        static_cast<int>(size.y * 0.34f), kMarker, true);
  label(strip.gameObject(), "TextNote", {0, 0}, {1, 0.45f}, {0, 4}, {-40, -8}, note, static_cast<int>(size.y * 0.22f),
        kInkSoft);
  return root;
}

Button& StandInScreen::adBody(GameObject& page, const std::string& unit) {
  Image& body = panel(page, "ButtonAdContent", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -120}, {820, 820}, kMarker);
  body.raycastTarget = true;
  Button& pressable = body.gameObject().AddComponent<Button>();
  label(body.gameObject(), "TextTestAd", {0, 0.5f}, {1, 1}, {0, -40}, {-60, -60}, "TEST AD", 150, kInkOnMarker, true);
  label(body.gameObject(), "TextUnit", {0, 0}, {1, 0.5f}, {0, 40}, {-60, -60}, unit, 40, kInkOnMarker);
  return pressable;
}

Button& StandInScreen::button(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                              Vector2 size, const std::string& caption, Color color, Color textColor) {
  Image& face = panel(parent, name, anchor, anchor, position, size, color);
  Button& pressable = face.gameObject().AddComponent<Button>();
  label(face.gameObject(), "Text", {0, 0}, {1, 1}, {0, 0}, {-20, -10}, caption, static_cast<int>(size.y * 0.42f),
        textColor, true);
  return pressable;
}

}  // namespace engine
