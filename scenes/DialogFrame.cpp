/*
 * Builds the parts the game's dialogs share: a holder with the colour set, a hidden full-screen
 * body around a centred panel, button bars and translated buttons. A caller makes the holder,
 * hangs a frame under it, then fills the returned background and puts bars and buttons on it. No
 * state is kept between calls; what comes back are references into the object tree.
 */
#include "scenes/DialogFrame.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/Palette.h"
#include "toolkit/ColorUtil.h"
#include "toolkit/DialogDefault.h"
#include "toolkit/DialogDefaultColors.h"

using namespace engine;

namespace scenekit {

DialogDefaultColors& dialogColors(GameObject& object) {
  DialogDefaultColors& colors = object.AddComponent<DialogDefaultColors>();
  colors.colorBackgroundTransparent = palette::kBackdrop;
  colors.colorBackground = palette::kDialogPanel;
  colors.colorTexts = palette::kTextDark;
  colors.colorButtons = palette::kTeal;
  colors.colorButtonsText = palette::kTextOnAccent;
  return colors;
}

GameObject& dialogHolder(GameObject& parent, const std::string& name) {
  GameObject& holder = parent.addChild(name);
  holder.transform().stretch();
  dialogColors(holder);
  return holder;
}

DialogFrame dialogFrame(GameObject& holder, const std::string& name, Vector2 panelSize) {
  GameObject& root = holder.addChild(name);
  root.transform().stretch();
  // Only the body starts inactive; the root above it stays active, so showing a dialog means
  // activating the body, as consentForm does.
  GameObject& body = root.addChild("Body", false);
  body.transform().stretch();
  // The backdrop takes every press, so that nothing behind the dialog reacts.
  Image& backdrop = body.AddComponent<Image>();
  backdrop.raycastTarget = true;
  DialogDefault& frame = body.AddComponent<DialogDefault>();
  GameObject& background = panel(body, "ImageBackground", Place::at({0.5f, 0.5f}, {0, 0}, panelSize), Color::white(),
                                 "panel");
  background.GetComponent<Image>()->raycastTarget = true;
  return {root, body, background, frame};
}

GameObject& buttonBar(GameObject& panelObject, const std::string& name, float y, float height) {
  // The bar is as wide as the panel less 60 units: 900 on the consent dialog's 960. With the
  // default y and height it spans 25 to 195 above the bottom edge.
  return panel(panelObject, name, Place{{0, 0}, {1, 0}, {0, y}, {-60, height}, {0.5f, 0.5f}}, Color::white(),
               "dialog_bar");
}

Button& dialogButton(GameObject& parent, const std::string& name, const Place& where, const std::string& tag) {
  // The picture stays white: the button's state colours (the frame's button colour) tint it.
  Button& pressable = button(parent, name, where, tag, Color::white(), palette::kTextOnAccent, "button", 52);
  ColorUtil::setColorToButton(palette::kTeal, pressable);
  if (Text* caption = pressable.label()) {
    caption->bold = true;
    // button() takes plain text, such as a level number, so the tag has to be bound for
    // translation separately.
    translated(*caption, tag);
  }
  return pressable;
}

Button& confirmButton(GameObject& parent, const Place& where) { return dialogButton(parent, "ButtonOK", where, "OK"); }

}  // namespace scenekit
