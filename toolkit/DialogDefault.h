#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
}
class DialogDefaultColors;

/// The common dialog frame, on a dialog's root (its full-screen backdrop): when created it
/// paints the backdrop, the "ImageBackground" panel, the "Buttons" bars, every text and
/// every button from the colour set on the dialog's grandparent, and halves the panel in
/// landscape. With `isAutoScale` the panel follows the device's turning every frame.
class DialogDefault : public engine::Component {
 public:
  bool isDefaultColours = true;
  bool isAutoScale = false;
  /// Found when created: the colour set on the parent of the dialog's parent.
  engine::Ref<DialogDefaultColors> dialogsColors;
  /// Found when created: the child "ImageBackground".
  engine::Ref<engine::GameObject> imageBackground;

  void Awake() override;
  void Update() override;

  /// Landscape screen: panel scale 0.5; otherwise 1.
  void SetScale();
  void setScaleBackgroundLandscape();
  void setScaleBackgroundPortrait();
  /// The screen orientation is landscape-left or landscape-right.
  bool isLandscape() const;
  /// The screen orientation is portrait or portrait upside down.
  bool isPortrait() const;
  /// The device is held landscape-left or landscape-right (face up or down and unknown
  /// count as neither).
  static bool isInputLandscape();
  static bool isInputPortrait();

 private:
  void paint();
};
