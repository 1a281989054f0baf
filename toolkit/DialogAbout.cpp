/*
 * Looks up the dialog's parts once in Awake and fills in the icon and texts in OnEnable, each time
 * the dialog becomes active. A part that was not found stays null and is skipped, so an incomplete
 * dialog can still open.
 */
#include "toolkit/DialogAbout.h"

#include "language/TextScript.h"
#include "platform/device/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using engine::GameObject;

namespace {

template <class T>
T* partAt(const GameObject& dialog, const char* path) {
  GameObject* found = dialog.FindChild(path);
  // Null stands for both a missing child and a child without a T component.
  return found ? found->GetComponent<T>() : nullptr;
}

}  // namespace

void DialogAbout::Awake() {
  imageAppLogo = partAt<engine::Image>(gameObject(), "ImageBackground/ImageAppLogo");
  textAppName = partAt<engine::Text>(gameObject(), "ImageBackground/TextAppName");
  textVersion = partAt<engine::Text>(gameObject(), "ImageBackground/TextVersion");
  textDeveloped = partAt<engine::Text>(gameObject(), "ImageBackground/TextDeveloped");
  buttonOK = partAt<engine::Button>(gameObject(), "ImageBackground/ButtonOK");
  if (buttonOK) {
    TextScript::setTag(buttonOK->gameObject(), "OK");
    // The listener holds a reference it can test, so a click does nothing once the dialog is gone.
    engine::Ref<GameObject> dialog(&gameObject());
    buttonOK->onClick.AddListener([dialog] {
      if (dialog) dialog->SetActive(false);
    });
  }
}

void DialogAbout::OnEnable() {
  if (imageAppLogo) imageAppLogo->sprite.name = "ic_launcher";
  if (textAppName) textAppName->text = engine::Application::productName();
  if (textVersion) textVersion->text = engine::Application::version();
  if (textDeveloped) textDeveloped->text = engine::Application::companyName();
}
