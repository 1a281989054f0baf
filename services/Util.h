#pragma once

#include <functional>
#include <string>

#include "platform/base/Debug.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sequence.h"

/// The game's outward links and small utilities: toasts, delayed calls, first-time flags,
/// the installed-app test, the screen-sleep switch and a typed lookup by name. Until mail is
/// connected, the bug report is recorded in the outbox and does nothing else.
class Util {
 public:
  static constexpr const char* kToastTag = "Toast";
  static constexpr const char* kToastTemplate = "CanvasToast";

  /// Opens the mail composer for a bug report with `txtAdd` added to its body.
  static void SendEmail(const std::string& txtAdd);
  /// `SendEmail("")`.
  static void SendEmail();
  /// Shares `txt` with the game's store link through the platform's share facility.
  static void share(const std::string& txt);
  /// Shares the translation of "compartir_punts" with every "#appname" replaced by the
  /// product name (other placeholders stay as they are).
  static void share();
  /// Opens the store page of `pakage`; recorded in the outbox until the store links are
  /// connected.
  static void goToRateApp(const std::string& pakage);
  /// Opens the publisher's list of apps in the store; recorded in the outbox until the
  /// store links are connected.
  static void goToMyAPPs();

  /// Shows `text` as a toast for `seconds`, timed by the component `mb`. Only one toast at
  /// a time: while one shows, a new request is dropped.
  static void showToast(engine::Component* mb, const std::string& text, float seconds);
  /// The toast's timed sequence: waits, then removes every object tagged "Toast".
  static engine::Sequence showToast(float seconds);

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
