/*
 * Builds the notification dialog and the rating prompt under a given holder. Both put their
 * component on the frame's root and their visible parts on its background panel, and leave the
 * spacing of buttons and stars to layout groups. The notification's texts start empty because they
 * depend on the message, while the prompt's texts come from fixed translation tags.
 */
#include "scenes/PromotionDialogs.h"

#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"
#include "promotion/DialogNotification.h"
#include "promotion/DialogRateUs.h"
#include "scenes/DialogFrame.h"
#include "scenes/Palette.h"

using namespace engine;

namespace scenekit {
namespace {

/// A label that shrinks, down to `minFontSize`, rather than spill out of its box.
Text& shrinking(Text& text, int minFontSize, bool bold = false) {
  // Hands back the label it was given, so a call can wrap the one that creates the label. The bold
  // flag is overwritten too: leaving it out turns bold off.
  text.bold = bold;
  text.bestFit = true;
  text.minFontSize = minFontSize;
  return text;
}

/// Lines up the shown children of `object` from left to right.
void rowOf(GameObject& object, float spacing) {
  LayoutGroup& row = object.AddComponent<LayoutGroup>();
  row.axis = LayoutGroup::Axis::Horizontal;
  row.spacing = spacing;
}

/// A dialog button whose label shrinks to fit: the component sets it by the message's type.
Button& typedButton(GameObject& bar, const char* name) {
  // All the buttons are placed at the same point, and the row on the bar spreads them out. Three
  // of them take 3 * 270 + 2 * 20 = 850 across.
  Button& pressable = button(bar, name, Place::at({0.5f, 0.5f}, {0, 0}, {270, 130}), "", palette::kTeal,
                             palette::kTextOnAccent, "button", 44);
  if (Text* caption = pressable.label()) shrinking(*caption, 24, true);
  return pressable;
}

}  // namespace

void notificationDialog(GameObject& holder) {
  DialogFrame dialog = dialogFrame(holder, "DialogNotification", {940, 1100});
  dialog.root.AddComponent<DialogNotification>();

  GameObject& column = dialog.background.addChild("PanelVertical");
  // The shift up by 100 splits the 280 taken off the height into 40 at the top and 240 at the
  // bottom, where the buttons go. On a panel 1100 tall the column gets 820, enough for 430 + 30 +
  // 340 = 800.
  place(column, Place{{0, 0}, {1, 1}, {0, 100}, {-60, -280}, {0.5f, 0.5f}});
  column.AddComponent<LayoutGroup>().spacing = 30;
  GameObject& subtitle = column.addChild("PanelSubtitle");
  place(subtitle, Place::at({0.5f, 0.5f}, {0, 0}, {860, 430}));
  // The picture fills the upper 340 of the 430 high block and the title the lowest 80, so 10 stay
  // free between them.
  panel(subtitle, "ImageTitleMessage", Place::at({0.5f, 1}, {0, -170}, {340, 340}), Color::white())
      .GetComponent<Image>()
      ->preserveAspect = true;
  shrinking(label(subtitle, "TextTitleMessage", Place::at({0.5f, 0}, {0, 40}, {860, 80}), "", 54, palette::kTextDark),
            34, true);
  shrinking(label(column, "TextMessage", Place::at({0.5f, 0.5f}, {0, 0}, {860, 340}), "", 46, palette::kTextDark), 28);

  GameObject& bar = buttonBar(dialog.background, "Buttons2", 120, 170);
  rowOf(bar, 20);
  // The main button on the right, the dismissing ones before it.
  typedButton(bar, "Button0");
  typedButton(bar, "Button1");
  typedButton(bar, "Button2");
}

void rateUsDialog(GameObject& holder) {
  DialogFrame dialog = dialogFrame(holder, "DialogRateUs", {900, 820});
  DialogRateUs& prompt = dialog.root.AddComponent<DialogRateUs>();
  // The component sits on the root, so it is given the body it works with.
  prompt.body = &dialog.body;

  GameObject& stars = dialog.background.addChild("Stars");
  place(stars, Place::at({0.5f, 1}, {0, -110}, {420, 120}));
  rowOf(stars, 20);
  for (const char* name : {"Star1", "Star2", "Star3"}) {
    panel(stars, name, Place::at({0.5f, 0.5f}, {0, 0}, {110, 110}), palette::kAmber, "star")
        .GetComponent<Image>()
        ->preserveAspect = true;
  }
  shrinking(translatedLabel(dialog.background, "TextTitle", Place::at({0.5f, 1}, {0, -250}, {820, 100}), "rate_title",
                            58, palette::kTextDark),
            36, true);
  shrinking(translatedLabel(dialog.background, "TextMessage", Place::at({0.5f, 0.5f}, {0, -20}, {800, 220}),
                            "rate_message", 42, palette::kTextDark),
            28);

  GameObject& bar = buttonBar(dialog.background, "Buttons", 110, 170);
  rowOf(bar, 30);
  // Naming std::pair in the first entry fixes the list's element type as a pair of C strings; the
  // second entry's bare braces are converted to it.
  for (auto [name, tag] : {std::pair{"ButtonNoThanks", "no_thanks"}, {"ButtonRateNow", "rate_now"}}) {
    Button& pressable = dialogButton(bar, name, Place::at({0.5f, 0.5f}, {0, 0}, {380, 130}), tag);
    if (Text* caption = pressable.label()) shrinking(*caption, 26, true);
  }
}

}  // namespace scenekit
