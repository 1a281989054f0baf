/*
 * Hands out one process-wide activity on Android and turns each started intent into a flat list of
 * strings for the outbox.
 */
#include "platform/sdk/AndroidActivity.h"

#include <stdexcept>

#include "platform/base/Outbox.h"
#include "platform/device/Application.h"

namespace engine {

AndroidActivity& AndroidActivity::current() {
  if (Application::platform() != RuntimePlatform::Android) {
    throw std::runtime_error("there is no Android activity on this platform");
  }
  static AndroidActivity activity;
  return activity;
}

void AndroidActivity::startActivity(const Intent& intent) {
  // An empty action, type or data still takes its place, so extras begin at the fourth argument.
  std::vector<std::string> args{intent.action, intent.type, intent.data};
  for (const auto& [key, value] : intent.extras) args.push_back(key + "=" + value);
  for (const auto& [key, value] : intent.uriExtras) args.push_back(key + "=" + value.text);
  Outbox::record("Android.startActivity", std::move(args));
}

}  // namespace engine
