#pragma once

#include "platform/sdk/Intent.h"
#include "platform/sdk/PackageManager.h"

namespace engine {

/// The stand-in of the engine's current Android activity, reached only while the game runs
/// (or is simulated) on Android. Starting an activity is recorded in the outbox
/// ("Android.startActivity": action, type, data, then every extra as "name=value") and does
/// nothing else.
class AndroidActivity {
 public:
  /// The current activity; throws when the game does not run on Android.
  static AndroidActivity& current();

  PackageManager& getPackageManager() { return packageManager_; }
  void startActivity(const Intent& intent);

 private:
  PackageManager packageManager_;
};

}  // namespace engine
