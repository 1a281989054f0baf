#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

/// The about dialog: the game's icon, product name, version and company, and a confirm
/// button that hides the dialog. It sits on the dialog's body ("Body" under the scene
/// object "DialogAbout"), which the drop-down menu shows.
class DialogAbout : public engine::Component {
 public:
  engine::Ref<engine::Image> imageAppLogo;
  engine::Ref<engine::Text> textAppName;
  engine::Ref<engine::Text> textVersion;
  engine::Ref<engine::Text> textDeveloped;
  engine::Ref<engine::Button> buttonOK;

  /// Finds the parts under "ImageBackground"; the confirm button shows "OK" and hides the
  /// dialog.
  void Awake() override;
  /// Shows the picture "ic_launcher" and the product name, version and company name.
  void OnEnable() override;
};
