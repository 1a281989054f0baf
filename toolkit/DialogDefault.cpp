/*
 * Gives a dialog its colours once, in Awake, and its panel scale from the orientation. Awake finds
 * the panel and the colour set first, because SetScale and paint both depend on them. Scaling does
 * not need the colours, so it also happens when default colours are off or no set is found. Later,
 * Update changes only the scale, and only while the device and the screen disagree about
 * orientation.
 */
#include "toolkit/DialogDefault.h"

#include <string_view>

#include "platform/base/Debug.h"
#include "platform/device/Screen.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "toolkit/ColorUtil.h"
#include "toolkit/DialogDefaultColors.h"

using engine::DeviceOrientation;
using engine::GameObject;
using engine::Screen;
using engine::ScreenOrientation;

namespace {

void setImageColor(GameObject* object, engine::Color color) {
  if (!object) return;
  if (auto* image = object->GetComponent<engine::Image>()) image->color = color;
}

/// The first active label on the button's object or below it.
engine::Text* firstActiveLabel(engine::Button& button) {
  return button.gameObject().GetComponentInChildren<engine::Text>(false);
}

}  // namespace

void DialogDefault::Awake() {
  imageBackground = gameObject().FindChild("ImageBackground");
  if (isDefaultColours) {
    GameObject* parent = gameObject().parent();
    // The climb goes from dialog to parent to grandparent, and a dialog too near the scene's root
    // ends with a null colour set, which is reported below.
    GameObject* grandparent = parent ? parent->parent() : nullptr;
    dialogsColors = grandparent ? grandparent->GetComponent<DialogDefaultColors>() : nullptr;
    // The backdrop needs an image for paint to colour; as a raycast target it also catches presses
    // that would otherwise reach what lies behind the dialog.
    if (!GetComponent<engine::Image>()) gameObject().AddComponent<engine::Image>().raycastTarget = true;
  }
  SetScale();
  if (!isDefaultColours) return;
  // paint dereferences the colour set without a test, so it must not be reached with a null one.
  if (!dialogsColors) {
    engine::Debug::LogError("The dialog '" + name() + "' finds no colour set two levels above it");
    return;
  }
  paint();
}

void DialogDefault::paint() {
  const DialogDefaultColors& colors = *dialogsColors;
  // Texts come first because this pass also reaches button labels; the button loop then gives
  // those their own colour. In the reverse order the labels would end up with colorTexts.
  for (engine::Text* text : gameObject().GetComponentsInChildren<engine::Text>(false)) text->color = colors.colorTexts;
  for (engine::Button* button : gameObject().GetComponentsInChildren<engine::Button>(false)) {
    // Buttons laid out in a grid (the language flags) keep their own colours.
    GameObject* parent = button->gameObject().parent();
    // The prefix test also matches longer names such as "GridFlags". The labels of skipped buttons
    // keep the general text colour set above.
    if (parent && std::string_view(parent->name()).starts_with("Grid")) continue;
    ColorUtil::setColorToButton(colors.colorButtons, *button);
    if (engine::Text* label = firstActiveLabel(*button)) label->color = colors.colorButtonsText;
  }
  setImageColor(GameObject::Find("Buttons"), colors.colorButtons);
  setImageColor(GameObject::Find("Buttons2"), colors.colorButtons);
  setImageColor(imageBackground.get(), colors.colorBackground);
  setImageColor(&gameObject(), colors.colorBackgroundTransparent);
}

// Once the screen has turned to match the device neither branch runs, and the scale stays as last
// set. A device lying flat matches neither input test, so it leaves the panel alone too.
void DialogDefault::Update() {
  if (!isAutoScale) return;
  // The device leads: the panel takes the size of the coming orientation before the
  // screen has turned.
  if (isInputLandscape() && !isLandscape()) {
    setScaleBackgroundLandscape();
  } else if (isInputPortrait() && !isPortrait()) {
    setScaleBackgroundPortrait();
  }
}

void DialogDefault::SetScale() {
  if (isLandscape()) {
    setScaleBackgroundLandscape();
  } else {
    // Any orientation that is not one of the two landscapes gets full scale.
    setScaleBackgroundPortrait();
  }
}

void DialogDefault::setScaleBackgroundLandscape() {
  if (GameObject* panel = imageBackground.get()) panel->transform().localScale = {0.5f, 0.5f, 0.5f};
}

void DialogDefault::setScaleBackgroundPortrait() {
  if (GameObject* panel = imageBackground.get()) panel->transform().localScale = {1, 1, 1};
}

bool DialogDefault::isLandscape() const {
  ScreenOrientation o = Screen::orientation();
  return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}

// Not simply the opposite of isLandscape: for an orientation outside the four named ones both
// return false.
bool DialogDefault::isPortrait() const {
  ScreenOrientation o = Screen::orientation();
  return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}

bool DialogDefault::isInputLandscape() {
  DeviceOrientation o = Screen::deviceOrientation();
  return o == DeviceOrientation::LandscapeLeft || o == DeviceOrientation::LandscapeRight;
}

bool DialogDefault::isInputPortrait() {
  DeviceOrientation o = Screen::deviceOrientation();
  return o == DeviceOrientation::Portrait || o == DeviceOrientation::PortraitUpsideDown;
}
