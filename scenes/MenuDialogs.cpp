/*
 * Builds the main menu's about, language and privacy dialogs under one shared holder on the
 * canvas. Each builder takes a frame from the dialog kit, fills its background panel with rows
 * measured down from the top edge, and puts one button near the bottom edge. The language builder
 * also reaches outside its dialog: it creates the opening button and the name label on the menu
 * and hands pointers to both to its component.
 */
#include "scenes/MenuDialogs.h"

#include <string>

#include "language/DialogChangeLanguage.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "scenes/DialogFrame.h"
#include "scenes/Palette.h"
#include "scenes/SceneKit.h"
#include "toolkit/DialogAbout.h"

using namespace engine;
using scenekit::Place;

namespace {

/// A line of the panel, its centre `fromTop` below the panel's top edge.
Place line(float fromTop, float height, float width = 820) { return Place::at({0.5f, 1}, {0, -fromTop}, {width, height}); }

Text& title(GameObject& panel, const std::string& tag) {
  Text& text = scenekit::translatedLabel(panel, "TextTitle", line(90, 100), tag, 60, palette::kTextDark);
  text.bold = true;
  text.bestFit = true;
  text.minFontSize = 40;
  return text;
}

/// The confirm button straight under the panel, over the panel's button bar.
void confirmBar(GameObject& panel) {
  scenekit::buttonBar(panel);
  scenekit::confirmButton(panel, Place::at({0.5f, 0}, {0, 110}, {420, 130}));
}

// The name, version and developer labels start out empty. Each caption ends just above its value:
// the version caption covers 464 to 536 below the panel's top, the version itself 540 to 604.
void buildAbout(GameObject& holder) {
  scenekit::DialogFrame dialog = scenekit::dialogFrame(holder, "DialogAbout", {900, 1100});
  dialog.body.AddComponent<DialogAbout>();
  GameObject& panel = dialog.background;
  scenekit::panel(panel, "ImageAppLogo", line(200, 260, 260), Color::white()).GetComponent<Image>()->preserveAspect =
      true;
  Text& name = scenekit::label(panel, "TextAppName", line(400, 110), "", 84, palette::kTextDark);
  name.bold = true;
  // Captions are tall enough for Thai, whose lines stand higher than Latin ones.
  scenekit::translatedLabel(panel, "TextVersionCaption", line(500, 72), "version", 36, palette::kTextDark);
  scenekit::label(panel, "TextVersion", line(572, 64), "", 46, palette::kTextDark);
  scenekit::translatedLabel(panel, "TextDevelopedCaption", line(662, 72), "developed_by", 36, palette::kTextDark);
  scenekit::label(panel, "TextDeveloped", line(736, 70), "", 50, palette::kTextDark).bold = true;
  confirmBar(panel);
}

void buildLanguages(GameObject& holder, GameObject& menu) {
  scenekit::DialogFrame dialog = scenekit::dialogFrame(holder, "DialogChangeLanguage", {960, 1560});
  // Added to the root, not the body, because closing the dialog deactivates only the body. It also
  // has to exist before the loop below, which reads its list of languages.
  DialogChangeLanguage& languages = dialog.root.AddComponent<DialogChangeLanguage>();
  GameObject& panel = dialog.background;
  title(panel, "choose_language");

  constexpr float kPitch = 160;
  GameObject& grid = panel.addChild("GridLayout");
  // Hangs from the panel's top edge by its top pivot, 170 down, and is 7 * 160 = 1120 tall. At two
  // buttons a row that holds fourteen languages; a fifteenth would land below the grid's lower
  // edge.
  scenekit::place(grid, Place{{0, 1}, {1, 1}, {0, -170}, {0, 7 * kPitch}, {0.5f, 1}});
  for (std::size_t i = 0; i < languages.idiomes.size(); ++i) {
    const auto& language = languages.idiomes[i];
    // The integer division gives the row and the remainder the column. Index 5 becomes column 1,
    // row 2, so its button is centred at x = 225, y = -(80 + 320) = -400 from the grid's top
    // centre.
    const float column = static_cast<float>(i % 2), row = static_cast<float>(i / 2);
    GameObject& object = scenekit::panel(grid, "ButtonLanguage" + std::to_string(i),
                                         Place::at({0.5f, 1}, {-225 + 450 * column, -(kPitch / 2 + kPitch * row)}, {430, 140}),
                                         Color::white(), "button");
    object.AddComponent<Button>();
    scenekit::panel(object, "ImageFlag", Place::at({0, 0.5f}, {90, 0}, {120, 80}), Color::white(), "flag_" + language.idiomaID);
    // Stretched over the button, less 210 in width and shifted right by 85: on the 430 wide button
    // it covers 190 to 410, clear of the flag, which ends at 150.
    Text& label = scenekit::label(object, "Text", Place{{0, 0}, {1, 1}, {85, 0}, {-210, -20}, {0.5f, 0.5f}},
                                  language.idiomaText, 42, palette::kTextDark, TextAnchor::MiddleLeft);
    label.bestFit = true;
    label.minFontSize = 30;
    // Appended in the order of idiomes, under the same sprite name as the flag shown on the
    // button.
    languages.banderas.push_back(Sprite{"flag_" + language.idiomaID});
  }
  languages.gridLayout = &grid;
  languages.colorActualLanguage = palette::kAmber;

  scenekit::buttonBar(panel);
  // The listener runs after this function has returned and its local frame is gone, so it captures
  // a Ref by value and tests it before use.
  Ref<GameObject> body(&dialog.body);
  scenekit::dialogButton(panel, "ButtonClose", Place::at({0.5f, 0}, {0, 110}, {420, 130}), "close")
      .onClick.AddListener([body] {
        if (body) body->SetActive(false);
      });

  // The opening button on the menu's top row shows the current flag, the label beside it
  // the name.
  GameObject& opener = scenekit::panel(menu, "ButtonChangeLanguage", Place::at({0.5f, 0.5f}, {-300, 870}, {114, 76}),
                                       Color::white(), "flag_en");
  languages.ButtonLanguage = &opener.AddComponent<Button>();
  Text& name = scenekit::label(menu, "TextIdioma", Place::at({0.5f, 0.5f}, {-95, 870}, {260, 80}), "", 40,
                               palette::kText, TextAnchor::MiddleLeft);
  name.bestFit = true;
  name.minFontSize = 30;
  languages.textIdioma = &name;
}

void buildCookies(GameObject& holder) {
  scenekit::DialogFrame dialog = scenekit::dialogFrame(holder, "DialogCookies", {940, 1300});
  GameObject& panel = dialog.background;
  title(panel, "privacy");
  // The view covers 200 to 1080 below the panel's top, leaving the title above it and the button
  // below it free.
  GameObject& view = scenekit::panel(panel, "ScrollView", line(640, 880, 840), Color::clear());
  GameObject& clip = view.addChild("ScrollRect");
  clip.transform().stretch();
  GameObject& content = clip.addChild("Content");
  // Anchored and pivoted at the top, so offset 0 shows the start of the text. The content is 1600
  // tall in a view of 880, which leaves 720 to scroll.
  scenekit::place(content, Place{{0, 1}, {1, 1}, {0, 0}, {0, 1600}, {0.5f, 1}});
  clip.AddComponent<ScrollRect>().content = &content;
  Text& text = scenekit::label(content, "TextCookies", Place::fill(10), "", 38, palette::kTextDark, TextAnchor::UpperLeft);
  text.wrap = true;
  confirmBar(panel);
}

}  // namespace

void buildMenuDialogs(GameObject& canvas, GameObject& menu) {
  GameObject& holder = scenekit::dialogHolder(canvas);
  buildAbout(holder);
  buildLanguages(holder, menu);
  buildCookies(holder);
}
