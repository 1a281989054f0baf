#pragma once

#include <functional>
#include <string>

#include "platform/base/Math.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace engine {

/// What the SDK stand-ins show on the screen. Each piece is a root layer of its own in the
/// persistent scene, drawn above everything of the game, so that a scene load beneath it
/// leaves it in place, as a phone SDK's views stay over the game. While a full-screen page
/// covers the game (an interstitial, an ad's page, a consent form), the game waits: its
/// clock stops and its keys go to the page.
class StandInScreen {
 public:
  /// Stand-in layers are drawn at this sorting order and above.
  static constexpr int kSortingOrder = 30000;

  /// A new root layer named `name` spanning the canvas; `above` orders the stand-ins'
  /// layers among themselves (a page over a banner).
  static GameObject& layer(const std::string& name, int above = 0);
  /// Removes a layer made by `layer` at the end of the frame; a gone one is ignored.
  static void remove(Ref<GameObject>& layer);

  /// Whether the game waits beneath a page: an ad's page stops the game's clock (the game
  /// is sent to the background on a phone); a form over it only takes its keys.
  enum class Wait { ClockAndKeys, KeysOnly };
  /// The full-screen `page` now covers the game: key presses go to the page (the back key
  /// calls `onBack`, when given; others are dropped) and, with `Wait::ClockAndKeys`, game
  /// time stops, until the page is destroyed. Pages stack; the latest takes the keys.
  static void coverGame(GameObject& page, std::function<void()> onBack, Wait wait = Wait::ClockAndKeys);
  static bool isGameCovered();

  // Parts of the stand-ins' screens, placed by anchors (relative to the parent), an
  // anchored position and a size in canvas units.
  static GameObject& part(GameObject& parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                          Vector2 position, Vector2 size);
  static Image& panel(GameObject& parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                      Vector2 position, Vector2 size, Color color);
  static Text& label(GameObject& parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                     Vector2 position, Vector2 size, const std::string& text, int fontSize, Color color,
                     bool bold = false);
  /// A full-screen page named `name` in a layer of its own (`above`): an opaque backdrop
  /// that takes every press, a title and a note in the marker colour that say it is a test,
  /// and the close button "ButtonCloseAd" at the top right, which calls `onClose`. It does
  /// not cover the game by itself (`coverGame`).
  static GameObject& page(const std::string& name, const std::string& title, const std::string& note,
                          std::function<void()> onClose, int above = 10);
  /// A test banner: the layer "TestBanner" with its pressable "Strip" of `size` canvas units
  /// at the centre of the top or bottom edge, marked "TEST BANNER" above `note`. Returns the
  /// layer; a press on the strip calls `onClick`.
  static GameObject& banner(bool top, Vector2 size, const std::string& note, std::function<void()> onClick);
  /// The body of a test ad on `page`: the pressable panel "ButtonAdContent", which says
  /// "TEST AD" and names the `unit` it stands for.
  static Button& adBody(GameObject& page, const std::string& unit);
  /// A plain button with a centred caption.
  static Button& button(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                        const std::string& caption, Color color, Color textColor);

  /// The look every stand-in shares: a dark page, a marker colour that says "test".
  static constexpr Color kPage{0.07f, 0.08f, 0.1f, 1};
  static constexpr Color kMarker{1, 0.8f, 0.1f, 1};
  static constexpr Color kInk{0.95f, 0.96f, 0.98f, 1};
  static constexpr Color kInkSoft{0.75f, 0.78f, 0.84f, 1};
  static constexpr Color kInkOnMarker{0.07f, 0.08f, 0.1f, 1};
};

}  // namespace engine
