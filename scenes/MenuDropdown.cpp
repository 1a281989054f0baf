#include "scenes/MenuDropdown.h"

#include "language/TextScript.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/Palette.h"
#include "scenes/SceneKit.h"
#include "toolkit/ButtonDropdown.h"

using namespace engine;
using scenekit::Place;

namespace {

constexpr float kPanelWidth = 740;
/// The panel rests with its lower edge this far above the top (closed) and hangs this far
/// below it (open); its height covers the way from one to the other.
constexpr int kUpY = 55;
constexpr int kDownY = -725;
constexpr float kButtonHeight = 100;
constexpr float kButtonPitch = 114;

/// A menu button whose label the drop-down names (its TextScript gets the tag).
void menuButton(GameObject& layout, const char* name, const char* icon, int row) {
  const float y = 30 + kButtonHeight / 2 + static_cast<float>(5 - row) * kButtonPitch;
  Button& button = scenekit::button(layout, name, Place::at({0.5f, 0}, {0, y}, {kPanelWidth - 60, kButtonHeight}), "",
                                    palette::kButtonDark, palette::kText, "button", 44);
  if (Text* label = button.label()) {
    scenekit::place(label->gameObject(), Place{{0, 0}, {1, 1}, {40, 0}, {-140, -16}, {0.5f, 0.5f}});
    label->gameObject().AddComponent<TextScript>();
  }
  scenekit::panel(button.gameObject(), "Icon", Place::at({0, 0.5f}, {60, 0}, {64, 64}), Color::white(), icon);
}

}  // namespace

void buildMenuDropdown(GameObject& menu) {
  GameObject& panel = scenekit::panel(
      menu, "PanelDropdown", Place{{0.5f, 1}, {0.5f, 1}, {0, kUpY}, {kPanelWidth, kUpY - kDownY}, {0.5f, 0}},
      palette::kMenuPanel, "panel");
  GameObject& layout = panel.addChild("VerticalLayout");
  layout.transform().stretch();
  menuButton(layout, "ButtonShare", "share", 0);
  menuButton(layout, "ButtonRate", "star", 1);
  menuButton(layout, "ButtonSendMail", "mail", 2);
  menuButton(layout, "ButtonMyAPPs", "more_games", 3);
  menuButton(layout, "ButtonAbout", "info", 4);
  menuButton(layout, "ButtonLanguage", "language", 5);

  ButtonDropdown& dropdown = panel.AddComponent<ButtonDropdown>();
  dropdown.panelDropdown = &panel;
  dropdown.isMoviment = true;
  dropdown.downPosY = kDownY;
  dropdown.UpPosY = kUpY;

  // The toggle stays beside the open panel, so it closes it again.
  GameObject& toggle =
      scenekit::panel(menu, "ButtonMenu", Place::at({0.5f, 0.5f}, {-440, 870}, {120, 120}), palette::kButtonDark,
                      "button_round");
  scenekit::panel(toggle, "Icon", Place::fill(28), Color::white(), "menu");
  Ref<ButtonDropdown> menuRef(&dropdown);
  toggle.AddComponent<Button>().onClick.AddListener([menuRef] {
    if (menuRef) menuRef->MovePanel();
  });
}
