#pragma once

#include "platform/base/Event.h"
#include "platform/base/Math.h"
#include "platform/engine/Component.h"

namespace engine {

class Image;
class Text;

/// The five state colours of a button, its colour multiplier and fade duration.
struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
};

/// A pressable element: a press and a release on it clicks it, which calls its handlers.
/// Its image (on the same object) takes the colour of its state.
class Button : public Component {
 public:
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

  /// Pressable: hidden or non-pressable buttons take no press.
  bool interactable = true;
  ColorBlock colors;
  Event<> onClick;

  State state() const;
  /// The tint its image takes now: the state colour times the multiplier.
  Color currentColor() const;
  /// The first text label on it or below it, or null.
  Text* label() const;
  Image* image() const;

  /// Pointer input, called by the engine's input step.
  void pointerEnter();
  void pointerExit();
  void pointerDown();
  void pointerUp(bool over);
  /// Calls the click handlers when active and pressable.
  bool click();

 private:
  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace engine
