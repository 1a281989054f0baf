#pragma once

#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class Camera;
}

/// Keeps a camera's picture at a fixed aspect ratio: the viewport is narrowed (bars left and
/// right) or lowered (bars above and below) to `wantedAspectRatio`, and a bar camera
/// "BackgroundCam", drawn before every other, fills the rest of the screen with `colorFons`.
class AspectUtility : public engine::Component {
 public:
  /// Width divided by height.
  float wantedAspectRatio = 9.0f / 16.0f;
  /// The colour of the bars.
  engine::Color colorFons = engine::Color::black();

  static inline float _wantedAspectRatio = 9.0f / 16.0f;
  /// The camera whose viewport is shaped.
  static inline engine::Ref<engine::Camera> cam;
  /// The bar camera, or none.
  static inline engine::Ref<engine::Camera> backgroundCam;
  static inline engine::Color color = engine::Color::black();

  /// Takes the camera on its object (else the main camera) and shapes its viewport.
  void Awake() override;
  /// A screen that changes size (a window resized or a phone turned) is shaped again.
  void Update() override;

  /// Shapes the viewport for the current screen. Ratios are compared to two decimals,
  /// truncated; equal ones give the whole screen and remove the bar camera.
  static void SetCamera();

  /// The shaped viewport in whole pixels (truncated): height, width, and the offsets of
  /// its lower-left corner from the screen's.
  static int screenHeight();
  static int screenWidth();
  static int xOffset();
  static int yOffset();
  /// The shaped viewport in pixels, origin at the screen's lower left.
  static engine::Rect screenRect();
  /// The pointer in pixels from the viewport's lower-left corner.
  static engine::Vector3 mousePosition();
  /// The pointer in screen pixels (origin top left, as interface events give it), clamped
  /// into the viewport's pixel rectangle.
  static engine::Vector2 guiMousePosition();

 private:
  int shapedWidth_ = 0;
  int shapedHeight_ = 0;
};
