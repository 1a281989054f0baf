#include "services/Util.h"

#include <exception>

#include "language/Idioma.h"
#include "platform/base/Outbox.h"
#include "platform/device/Application.h"
#include "platform/device/KeyValueStore.h"
#include "platform/device/Screen.h"
#include "platform/engine/Templates.h"
#include "platform/sdk/AndroidActivity.h"
#include "platform/ui/Text.h"
#include "toolkit/Platform.h"
#include "toolkit/Utf8.h"

using engine::GameObject;

void Util::SendEmail(const std::string& txtAdd) { engine::Outbox::record("Util.SendEmail", {txtAdd}); }

void Util::SendEmail() { SendEmail(""); }

void Util::share(const std::string& txt) { engine::Outbox::record("Util.share", {txt}); }

void Util::share() {
  share(Utf8::replaceAll(Idioma::getText("compartir_punts"), "#appname", engine::Application::productName()));
}

void Util::goToRateApp(const std::string& pakage) { engine::Outbox::record("Util.goToRateApp", {pakage}); }

void Util::goToMyAPPs() { engine::Outbox::record("Util.goToMyAPPs", {}); }

void Util::showToast(engine::Component* mb, const std::string& text, float seconds) {
  if (!GameObject::FindGameObjectsWithTag(kToastTag).empty()) return;
  GameObject* layer = engine::Templates::Instantiate(kToastTemplate);
  if (!layer) return;
  if (GameObject* label = layer->FindChild("Toast/TextToast")) {
    if (auto* shown = label->GetComponent<engine::Text>()) shown->text = text;
  }
  if (mb) mb->StartSequence(showToast(seconds));
}

engine::Sequence Util::showToast(float seconds) {
  co_await engine::wait(static_cast<double>(seconds));
  for (GameObject* toast : GameObject::FindGameObjectsWithTag(kToastTag)) GameObject::Destroy(toast);
}

void Util::delayAction(engine::Component* mb, float dTime, std::function<void()> callback) {
  if (mb) mb->StartSequence(delayAction(dTime, std::move(callback)));
}

engine::Sequence Util::delayAction(float dTime, std::function<void()> callback) {
  co_await engine::wait(static_cast<double>(dTime));
  if (callback) callback();
}

bool Util::isFirtsTime(const std::string& tag) { return engine::KeyValueStore::GetInt(tag, 1) == 1; }
void Util::doneFirtsTime(const std::string& tag) { engine::KeyValueStore::SetInt(tag, 0); }

bool Util::isAppIsntalled(const std::string& package) {
  if (!Platform::isAndroid()) return false;
  engine::Debug::Log(" ********LaunchOtherApp ");
  try {
    auto& manager = engine::AndroidActivity::current().getPackageManager();
    return manager.getLaunchIntentForPackage(package).has_value();
  } catch (const std::exception& e) {
    engine::Debug::Log(std::string("exception") + e.what());
    return false;
  }
}

void Util::screenOn() { engine::Screen::setSleepTimeout(engine::Screen::NeverSleep); }
void Util::screenOff() { engine::Screen::setSleepTimeout(1); }
