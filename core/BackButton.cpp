/*
 * Sends the back key and the optional on-screen button through the same `DoBack`.
 */
#include "core/BackButton.h"

#include "core/SceneManagerOrvel.h"
#include "platform/device/Application.h"
#include "platform/ui/Input.h"

void BackButton::Start() {
  if (engine::Button* button = ButtonBack.get()) {
    // The listener keeps a `Ref` and checks it at each click, where a captured `this` could
    // outlive the component.
    engine::Ref<BackButton> self(this);
    button->onClick.AddListener([self] {
      if (BackButton* back = self.get()) back->DoBack();
    });
  }
}

void BackButton::Update() {
  if (engine::Input::backKeyDown()) DoBack();
}

void BackButton::DoBack() {
  if (!isQuitOnBack) {
    // In the editor a quitting back button does nothing.
    SceneManagerOrvel::openSceneStatic(scene);
  } else if (!engine::Application::isEditor()) {
    engine::Application::Quit();
  }
}
