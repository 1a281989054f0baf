/*
 * Gathers the game's outward links and its timed helpers. Shares, store links and the mail build
 * their text from Configuration, Application and Idioma, then hand it to an Android intent, the
 * iOS bridge or goToURL. Their outbox entry is written before the platform is chosen, so it exists
 * even where no branch applies. Toasts and delayed calls instead run as sequences on a component
 * that the caller supplies, and the tag kToastTag is the only record here of a toast being on
 * screen.
 */
#include "services/Util.h"

#include <exception>
#include <filesystem>
#include <fstream>

#include "ads/IphoneId.h"
#include "core/Configuration.h"
#include "language/Idioma.h"
#include "platform/base/Outbox.h"
#include "platform/device/Application.h"
#include "platform/device/KeyValueStore.h"
#include "platform/device/Screen.h"
#include "platform/device/WallClock.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Texture2D.h"
#include "platform/sdk/AndroidActivity.h"
#include "platform/sdk/Intent.h"
#include "platform/ui/Text.h"
#include "services/GeneralSharingiOSBridge.h"
#include "toolkit/Platform.h"
#include "toolkit/Utf8.h"

using engine::Application;
using engine::GameObject;
using engine::Intent;

namespace {

/// The picture of the screen as a PNG file in the data folder, named by the local time;
/// a file of the same name is replaced. Its path, or "" when it could not be made.
std::string writeScreenshot() {
  engine::Texture2D screen(engine::Screen::width(), engine::Screen::height());
  if (!screen.ReadPixels()) {
    engine::Debug::LogError("Share: the screen's pixels cannot be read");
    return "";
  }
  std::optional<std::string> png = screen.EncodeToPNG();
  if (!png) return "";
  std::string name = engine::WallClock::formatLocal(engine::WallClock::now(), Util::kScreenshotPattern) + ".png";
  std::filesystem::path path = Application::persistentDataPath() / name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // The flush is part of the test because a write may only fill the stream's buffer, and a full
  // disk would show up later, when nothing checks for it.
  if (!out.write(png->data(), static_cast<std::streamsize>(png->size())) || !out.flush()) {
    engine::Debug::LogError("Share: cannot write " + path.string());
    return "";
  }
  return path.string();
}

}  // namespace

void Util::share() {
  share(Utf8::replaceAll(Idioma::getText("compartir_punts"), "#appname", Application::productName()));
}

void Util::share(const std::string& txt) {
  engine::Outbox::record("Util.share", {txt});
  const std::string message = txt + " " + getDownloadLink();
  if (Platform::isAndroid()) {
    Intent intent;
    intent.setAction(Intent::ACTION_SEND).setType("text/plain").putExtra(Intent::EXTRA_TEXT, message);
    engine::AndroidActivity::current().startActivity(intent);
  } else if (Platform::isIPhone()) {
    GeneralSharingiOSBridge::ShareSimpleText(message);
  }
}

void Util::shareWithScreenShot(const std::string& txt) {
  engine::Outbox::record("Util.shareWithScreenShot", {txt});
  if (Platform::isAndroid()) {
    std::string path = writeScreenshot();
    // Without a picture nothing is shared, not even the text.
    if (path.empty()) return;
    Intent intent;
    intent.setAction(Intent::ACTION_SEND)
        .putExtra(Intent::EXTRA_STREAM, engine::Uri::parse("file://" + path))
        .putExtra(Intent::EXTRA_TEXT, txt + " " + getDownloadLink())
        .putExtra(Intent::EXTRA_SUBJECT, getDownloadLink())
        .setType("image/jpeg");
    engine::AndroidActivity::current().startActivity(intent);
  } else if (Platform::isIPhone()) {
    GeneralSharingiOSBridge::ShareSimpleText(txt + " " + getDownloadLink());
  }
}

std::string Util::getDownloadLink() {
  if (Platform::isIPhone()) {
    return "https://" + Configuration::get("iosStoreHost") + "/app/id" + IphoneId::getIphoneId(Application::identifier());
  }
  // Everything that is not an iPhone gets this address, the desktop included.
  return "https://" + Configuration::get("androidStoreHost") + "/store/apps/details?id=" + Application::identifier();
}

void Util::goToRateApp(const std::string& pakage) {
  engine::Outbox::record("Util.goToRateApp", {pakage});
  if (Platform::isAndroid()) {
    goToURL("market://details?id=" + pakage);
  } else if (Platform::isIPhone()) {
    goToURL("itms-apps://" + Configuration::get("iosStoreHost") + "/app/id" + IphoneId::getIphoneId(pakage));
  } else {
    goToURL(std::string("market://search?q=") + kPublisherSearch);
  }
}

void Util::goToRateApp() { goToRateApp(Application::identifier()); }
void Util::goToRateThisApp() { goToRateApp(Application::identifier()); }

void Util::goToMyAPPs() {
  engine::Outbox::record("Util.goToMyAPPs");
  if (Platform::isAndroid()) {
    goToURL("market://search?q=pub:Orvel+Games");
  } else if (Platform::isIPhone()) {
    goToURL(Configuration::get("developerPage"));
  } else {
    goToURL(std::string("market://search?q=") + kPublisherSearch);
  }
}

void Util::goToOrvelWeb() {
  engine::Outbox::record("Util.goToOrvelWeb");
  goToURL(Configuration::get("socialPage"));
}

void Util::goToURL(const std::string& url) { Application::OpenURL(url); }

void Util::SendEmail() { SendEmail(""); }

void Util::SendEmail(const std::string& txtAdd) {
  engine::Outbox::record("Util.SendEmail", {txtAdd});
  std::string subject = MyEscapeURL(kMailSubject);
  // The parts are joined first and escaped as a whole, so line breaks travel as "%0D%0A" and an
  // "&" or "#" in txtAdd cannot end the body early.
  std::string body = MyEscapeURL(txtAdd + "\r\n" + Application::identifier() + "\r\n" + Idioma::getIdioma() +
                                 "\r\n\r\n" + "--- " + Application::productName() + " " + Application::version() +
                                 " ---\r\n\r\n");
  goToURL("mailto:" + Configuration::get("supportEmail") + "?subject=" + subject + "&body=" + body);
}

std::string Util::MyEscapeURL(const std::string& url) {
  // Form encoding first (a space becomes "+", every other byte outside the unreserved set
  // "%XX"), then every "+" becomes "%20": mail clients read "+" literally.
  static const char* const kHex = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(url.size() * 3);
  for (char c : url) {
    // A plain char may be signed, and a byte such as 0xC3 would then be negative and index kHex
    // out of range once shifted.
    auto byte = static_cast<unsigned char>(c);
    bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                      byte == '-' || byte == '_' || byte == '.' || byte == '~';
    if (unreserved) {
      encoded += c;
    } else if (byte == ' ') {
      encoded += '+';
    } else {
      encoded += '%';
      // High half first: the byte 0xC3 gives 12 and 3, so "C" and "3", and "é" (0xC3 0xA9) becomes
      // "%C3%A9".
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0F];
    }
  }
  // A plus sign in the input is already "%2B" here, so each remaining "+" stands for a space: "a+b
  // c" goes through "a%2Bb+c" to "a%2Bb%20c".
  return Utf8::replaceAll(encoded, "+", "%20");
}

void Util::showToast(engine::Component* mb, const std::string& text, float seconds) {
  if (!GameObject::FindGameObjectsWithTag(kToastTag).empty()) return;
  GameObject* layer = engine::Templates::Instantiate(kToastTemplate);
  if (!layer) return;
  // The path follows the object names that registerToastTemplate gives; after a rename there the
  // toast would appear with its empty text.
  if (GameObject* label = layer->FindChild("Toast/TextToast")) {
    if (auto* shown = label->GetComponent<engine::Text>()) shown->text = text;
  }
  // With a null mb no timer starts, and the toast stays up, blocking later ones, until
  // removeToasts is called.
  if (mb) mb->StartSequence(showToast(seconds));
}

engine::Sequence Util::showToast(float seconds) {
  co_await engine::wait(static_cast<double>(seconds));
  removeToasts();
}

void Util::removeToasts() {
  // The template tags both the layer and the toast inside it, so the list can hold a parent and
  // its child; the child has to remain usable after the parent's Destroy, until the loop is over.
  for (GameObject* toast : GameObject::FindGameObjectsWithTag(kToastTag)) {
    toast->SetActive(false);
    GameObject::Destroy(toast);
  }
}

void Util::delayAction(engine::Component* mb, float dTime, std::function<void()> callback) {
  // Without mb the callback is dropped and never runs.
  if (mb) mb->StartSequence(delayAction(dTime, std::move(callback)));
}

// The callback is taken by value because the coroutine outlives the call that made it; a reference
// could dangle by the time the wait is over.
engine::Sequence Util::delayAction(float dTime, std::function<void()> callback) {
  co_await engine::wait(static_cast<double>(dTime));
  if (callback) callback();
}

// A tag never stored reads as 1, so it counts as a first time; doneFirtsTime stores 0. PlayGames
// keeps its own first-time flag the other way round, with 0 for not yet.
bool Util::isFirtsTime(const std::string& tag) { return engine::KeyValueStore::GetInt(tag, 1) == 1; }
void Util::doneFirtsTime(const std::string& tag) { engine::KeyValueStore::SetInt(tag, 0); }

bool Util::isAppIsntalled(const std::string& package) {
  if (!Platform::isAndroid()) return false;
  engine::Debug::Log(" ********LaunchOtherApp ");
  try {
    auto& manager = engine::AndroidActivity::current().getPackageManager();
    return manager.getLaunchIntentForPackage(package).has_value();
  } catch (const std::exception& e) {
    // A standard exception from the package query counts as not installed, so callers need no
    // handling for it.
    engine::Debug::Log(std::string("exception") + e.what());
    return false;
  }
}

void Util::screenOn() { engine::Screen::setSleepTimeout(engine::Screen::NeverSleep); }
void Util::screenOff() { engine::Screen::setSleepTimeout(1); }
