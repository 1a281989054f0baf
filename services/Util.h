#pragma once

#include <functional>
#include <string>

#include "platform/base/Debug.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sequence.h"

/// The game's outward links and small utilities: sharing, store and publisher links, the
/// bug-report mail, toasts, delayed calls, first-time flags, the installed-app test, the
/// screen-sleep switch and a typed lookup by name. Mostly static; a scene may place it on a
/// button's object for the publisher-page link. Every link and share is also recorded in
/// the outbox ("Util.<operation>" with its arguments).
class Util : public engine::Component {
 public:
  static constexpr const char* kToastTag = "Toast";
  static constexpr const char* kToastTemplate = "CanvasToast";
  /// The publisher's name as the stores search for it.
  static constexpr const char* kPublisherSearch = "Orvel Games";
  static constexpr const char* kMailSubject = "Game bugs";
  /// The screenshot file's name: the local time in this strftime form, then ".png".
  static constexpr const char* kScreenshotPattern = "%Y-%m-%d-%H%M%S";

  /// Shares the translation of "compartir_punts" with every "#appname" replaced by the
  /// product name (other placeholders stay as they are).
  static void share();
  /// Shares `txt`, a blank and the download link as plain text: an intent on Android, the
  /// share sheet on iPhone, nothing elsewhere.
  static void share(const std::string& txt);
  /// On Android shares a PNG of the screen (written into the data folder, named by the local
  /// time to the second) with the same text; on iPhone the text only; nothing elsewhere.
  static void shareWithScreenShot(const std::string& txt);
  /// This game's store web address for the platform.
  static std::string getDownloadLink();
  /// Opens the store page of `pakage` (the store search for the publisher off the phones).
  static void goToRateApp(const std::string& pakage);
  /// `goToRateApp` with the game's own package.
  static void goToRateApp();
  static void goToRateThisApp();
  /// Opens the publisher's list of apps in the store.
  static void goToMyAPPs();
  /// Opens the publisher's social-network page (for a button in a scene).
  void goToOrvelWeb();
  /// Opens `url` with the platform.
  static void goToURL(const std::string& url);
  /// `SendEmail("")`.
  static void SendEmail();
  /// Opens the mail composer for a bug report: `txtAdd`, then the package, the language
  /// and the product's name and version, to the support address.
  static void SendEmail(const std::string& txtAdd);
  /// Percent-encodes the UTF-8 bytes of `url` for a query value, spaces as "%20" (a "+"
  /// is encoded, so it stays a plus sign when decoded).
  static std::string MyEscapeURL(const std::string& url);

  /// Shows `text` as a toast for `seconds`, timed by the component `mb`. Only one toast at
  /// a time: while one shows, a new request is dropped.
  static void showToast(engine::Component* mb, const std::string& text, float seconds);
  /// The toast's timed sequence: waits, then removes every object tagged "Toast".
  static engine::Sequence showToast(float seconds);
  /// Removes every object tagged "Toast" now: at once no toast shows and a new one may.
  static void removeToasts();

  /// Starts on `mb` a sequence that waits `dTime` seconds and then calls `callback` once;
  /// the callback never runs before this returns.
  static void delayAction(engine::Component* mb, float dTime, std::function<void()> callback);
  /// That sequence, not started.
  static engine::Sequence delayAction(float dTime, std::function<void()> callback);

  /// True until `doneFirtsTime(tag)`: the integer under `tag` (default 1) equals 1.
  static bool isFirtsTime(const std::string& tag);
  static void doneFirtsTime(const std::string& tag);

  /// On Android, whether the system has a launch intent for `package`; false elsewhere
  /// and on any error.
  static bool isAppIsntalled(const std::string& package);

  static void screenOn();
  static void screenOff();

  /// The component of kind T on the active object named `name`, or null (logged) when no
  /// object has that name.
  template <class T>
  static T* findByNameAndObject(const std::string& name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    if (!object) {
      engine::Debug::LogError("No se ha encontrado ningún objeto con el nombre: " + name);
      return nullptr;
    }
    return object->GetComponent<T>();
  }
};
