/*
 * Shapes one camera's viewport through static state, so the measuring functions need no instance.
 * Awake copies the ratio and colour of its instance into the statics before calling SetCamera,
 * which reads only those; Update calls it again when the screen size differs from the one last
 * shaped. Sizes, offsets and pointer positions are worked out on each call from the camera's
 * current rect and the current screen size.
 */
#include "toolkit/AspectUtility.h"

#include <algorithm>
#include <limits>

#include "platform/base/Debug.h"
#include "platform/device/Screen.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Input.h"

using engine::Camera;
using engine::Rect;
using engine::Screen;

namespace {

// Truncation makes near ratios equal: 0.5625 and 0.567 both become 0.56, so such a small
// difference adds no bars.
float twoDecimals(float value) { return static_cast<float>(static_cast<int>(value * 100)) / 100.0f; }

Rect viewport() {
  Camera* camera = AspectUtility::cam.get();
  // Without a camera the whole screen counts as the viewport, so the measuring functions still
  // give a result.
  return camera ? camera->rect : Rect{0, 0, 1, 1};
}

}  // namespace

void AspectUtility::Awake() {
  color = colorFons;
  cam = GetComponent<Camera>();
  if (!cam) cam = Camera::main();
  if (!cam) {
    engine::Debug::LogError("No camera available");
    return;
  }
  _wantedAspectRatio = wantedAspectRatio;
  SetCamera();
  shapedWidth_ = Screen::width();
  shapedHeight_ = Screen::height();
}

void AspectUtility::Update() {
  if (!cam || (Screen::width() == shapedWidth_ && Screen::height() == shapedHeight_)) return;
  shapedWidth_ = Screen::width();
  shapedHeight_ = Screen::height();
  SetCamera();
}

void AspectUtility::SetCamera() {
  Camera* camera = cam.get();
  if (!camera) return;
  const float current = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
  if (twoDecimals(current) == twoDecimals(_wantedAspectRatio)) {
    camera->rect = {0, 0, 1, 1};
    if (Camera* bars = backgroundCam.get()) engine::GameObject::Destroy(&bars->gameObject());
    backgroundCam = nullptr;
    return;
  }
  if (current > _wantedAspectRatio) {
    // At 1920 by 1080 with a wanted 0.5625, current is about 1.778 and inset about 0.684, so x
    // becomes 0.342 and width 0.316, roughly 607 pixels.
    const float inset = 1 - _wantedAspectRatio / current;
    camera->rect = {inset / 2, 0, 1 - inset, 1};
  } else {
    // At 1080 by 2400 with a wanted 0.5625, current is 0.45 and inset 0.2, so y becomes 0.1 and
    // height 0.8.
    const float inset = 1 - current / _wantedAspectRatio;
    camera->rect = {0, inset / 2, 1, 1 - inset};
  }
  if (backgroundCam) return;
  engine::Scene* scene = engine::SceneManager::activeScene();
  if (!scene) return;
  Camera& bars = scene->createRoot("BackgroundCam").AddComponent<Camera>();
  bars.depth = static_cast<float>(std::numeric_limits<int>::min());
  bars.backgroundColor = color;
  // An empty mask draws no objects, so this camera contributes only its background colour.
  bars.cullingMask = 0;
  backgroundCam = &bars;
}

int AspectUtility::screenHeight() { return static_cast<int>(static_cast<float>(Screen::height()) * viewport().height); }
int AspectUtility::screenWidth() { return static_cast<int>(static_cast<float>(Screen::width()) * viewport().width); }
int AspectUtility::xOffset() { return static_cast<int>(static_cast<float>(Screen::width()) * viewport().x); }
int AspectUtility::yOffset() { return static_cast<int>(static_cast<float>(Screen::height()) * viewport().y); }

Rect AspectUtility::screenRect() {
  return {static_cast<float>(xOffset()), static_cast<float>(yOffset()), static_cast<float>(screenWidth()),
          static_cast<float>(screenHeight())};
}

engine::Vector3 AspectUtility::mousePosition() {
  engine::Vector2 pixel = engine::Input::pointerPixel();
  // The pointer is measured from the top but yOffset from the bottom, so y is flipped before the
  // offset is subtracted.
  const float fromBottom = static_cast<float>(Screen::height()) - pixel.y;
  return {pixel.x - static_cast<float>(xOffset()), fromBottom - static_cast<float>(yOffset()), 0};
}

engine::Vector2 AspectUtility::guiMousePosition() {
  engine::Vector2 pixel = engine::Input::pointerPixel();
  const Rect r = viewport();
  const float width = static_cast<float>(Screen::width()), height = static_cast<float>(Screen::height());
  // The bars above and below are equal, so r.y serves as the distance from the top too and no flip
  // is needed.
  return {std::clamp(pixel.x, r.x * width, r.x * width + r.width * width),
          std::clamp(pixel.y, r.y * height, r.y * height + r.height * height)};
}
