#pragma once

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

  /// The engine's input step.
  static void dispatchQueuedEvents();
  static void endFrame();
  static void reset();
};

}  // namespace engine
