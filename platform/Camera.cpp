/*
 * Finds the main camera: the first object tagged MainCamera whose Camera is enabled, or null when
 * none qualifies.
 */
#include "platform/Camera.h"

#include "platform/GameObject.h"

namespace engine {

Camera* Camera::main() {
  for (GameObject* object : GameObject::FindGameObjectsWithTag("MainCamera")) {
    if (auto* camera = object->GetComponent<Camera>(); camera && camera->enabled()) return camera;
  }
  return nullptr;
}

}  // namespace engine
