/*
 * Turns pointer calls into a state, a tint and a click. The calls only set the hover and press
 * flags; the state is worked out from them on demand, so a change of interactable shows at once.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace engine {

Button::State Button::state() const {
  // The order ranks the states: a button both hovered and pressed reports Pressed.
  if (!interactable) return State::Disabled;
  if (pressed_) return State::Pressed;
  if (hovered_) return State::Highlighted;
  return State::Normal;
}

Color Button::currentColor() const {
  Color tint = colors.normalColor;
  switch (state()) {
    case State::Disabled: tint = colors.disabledColor; break;
    case State::Pressed: tint = colors.pressedColor; break;
    case State::Highlighted: tint = colors.highlightedColor; break;
    case State::Selected: tint = colors.selectedColor; break;
    case State::Normal: break;
  }
  // Alpha is scaled too, without clamping: 0.5 with a multiplier of 3 gives 1.5.
  float k = colors.colorMultiplier;
  return {tint.r * k, tint.g * k, tint.b * k, tint.a * k};
}

Text* Button::label() const { return gameObject().GetComponentInChildren<Text>(true); }
Image* Button::image() const { return GetComponent<Image>(); }

void Button::pointerEnter() { hovered_ = true; }
void Button::pointerExit() { hovered_ = false; }
void Button::pointerDown() {
  if (interactable) pressed_ = true;
}

void Button::pointerUp(bool over) {
  bool wasPressed = pressed_;
  // Cleared before the click, so handlers no longer find the button pressed.
  pressed_ = false;
  if (wasPressed && over) click();
}

bool Button::click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  onClick.Invoke();
  return true;
}

}  // namespace engine
