#include "platform/ui/Camera.h"

#include <algorithm>

#include "platform/engine/CanvasSpace.h"
#include "platform/engine/GameObject.h"

namespace engine {
namespace {

/// The cameras that are active, in the order they became so: the engine keeps it through
/// the cameras' becoming-active and -inactive steps, so that finding the main camera (which
/// every placement asks, through the canvas space) walks no scene.
std::vector<Camera*>& active() {
  static std::vector<Camera*> cameras;
  return cameras;
}

void forget(Camera* camera) {
  auto& cameras = active();
  cameras.erase(std::remove(cameras.begin(), cameras.end(), camera), cameras.end());
}

Rect mainViewport() {
  Camera* camera = Camera::main();
  return camera ? camera->rect : Rect{0, 0, 1, 1};
}

}  // namespace

Camera::~Camera() { forget(this); }

void Camera::OnEnable() {
  forget(this);
  active().push_back(this);
  CanvasSpace::setViewportSource(&mainViewport);
}

void Camera::OnDisable() { forget(this); }

Camera* Camera::main() {
  for (Camera* camera : active()) {
    if (camera->gameObject().tag == "MainCamera" && camera->isActiveAndEnabled()) return camera;
  }
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> cameras;
  for (Camera* camera : active()) {
    if (camera->isActiveAndEnabled()) cameras.push_back(camera);
  }
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return cameras;
}

}  // namespace engine
