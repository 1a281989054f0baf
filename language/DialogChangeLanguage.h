#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Sprite.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

/// The language dialog: a grid with one button per language. Its opening button shows the
/// current language's flag (and a label its name); the current language's button carries
/// `colorActualLanguage`; a click changes the language, re-initialises speech for it and
/// leaves the dialog open.
class DialogChangeLanguage : public engine::Component {
 public:
  /// A language of the dialog: its code and its name in that language.
  struct idioma {
    std::string idiomaID;
    std::string idiomaText;
  };

  /// Opens the dialog; its image shows the current language's flag.
  engine::Ref<engine::Button> ButtonLanguage;
  /// Holds the language buttons; the object two levels above it is the dialog's body.
  engine::Ref<engine::GameObject> gridLayout;
  engine::Color colorActualLanguage;
  /// Shows the current language's name.
  engine::Ref<engine::Text> textIdioma;
  /// The active buttons under `gridLayout`, in hierarchy order, found at activation.
  std::vector<engine::Ref<engine::Button>> buttons;
  /// The flag of each language, in the order of `idiomes`.
  std::vector<engine::Sprite> banderas;
  /// The fourteen languages; button i of the grid and flag i belong to entry i.
  std::vector<idioma> idiomes;

  DialogChangeLanguage();

  /// Finds the grid's buttons, shows the current flag and wires the buttons.
  void OnEnable() override;

  /// Shows the dialog's body and marks the current language's button.
  void showDialog();
  /// Shows the current language's name and flag; nothing changes for a code not listed.
  void setFlag();

 private:
  void setButtonAction(const std::string& code);
  void setButtonsColor();
  void setButtonColor(engine::Button& b, const std::string& code);
  void wire(engine::Button& button, std::function<void()> action);

  /// Buttons already given their action, so that showing the dialog's holder again does
  /// not make one click count twice.
  std::vector<engine::Ref<engine::Button>> wired_;
};
