#include "platform/ui/Camera.h"

#include "platform/engine/GameObject.h"

namespace engine {

Camera* Camera::main() {
  for (GameObject* object : GameObject::FindGameObjectsWithTag("MainCamera")) {
    if (auto* camera = object->GetComponent<Camera>(); camera && camera->enabled()) return camera;
  }
  return nullptr;
}

}  // namespace engine
