#pragma once

#include <functional>
#include <string>

#include "platform/base/Math.h"

namespace engine {

class GameObject;

/// Keys and the pointer. Backends and the scripted driver queue events; the engine's input
/// step at the start of a frame delivers them, and key presses read as "went down this
/// frame" during that frame.
class Input {
 public:
  /// The back key (Escape, or the phone's back key) went down this frame.
  static bool backKeyDown();
  /// The key named `key` ("1", "a", "escape", "back", "return", ...) went down this frame.
  static bool GetKeyDown(const std::string& key);
  /// The last pointer position in canvas units.
  static Vector2 pointerPosition();
  /// The last pointer position in screen pixels (origin top left).
  static Vector2 pointerPixel();

  static void queueKeyDown(const std::string& key);
  /// Pointer events at a screen pixel (origin top left).
  static void queuePointerDown(Vector2 pixel);
  static void queuePointerMove(Vector2 pixel);
  static void queuePointerUp(Vector2 pixel);
  static void queueScroll(Vector2 pixel, float canvasUnits);
  /// A press and release on `target`, as a tap on it would give.
  static void queueClick(GameObject& target);
  /// A press on `target` without a click.
  static void queuePress(GameObject& target);

  /// While a screen of a service stands over the game (as another app would on a phone),
  /// the keys go to it: `taker` is offered every key that goes down and keeps from the game
  /// those it answers true for. Null gives the keys back to the game.
  static void setKeyTaker(std::function<bool(const std::string& key)> taker);

  /// The engine's input step.
  static void dispatchQueuedEvents();
  static void endFrame();
  static void reset();
};

}  // namespace engine
