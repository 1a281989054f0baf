/*
 * Swaps the game's own package identifier for its store id where the iPhone test holds, using
 * values that configure copies from the configuration.
 */
#include "ads/IphoneId.h"

#include "core/Configuration.h"
#include "platform/device/Application.h"
#include "toolkit/Platform.h"

std::string IphoneId::getIphoneId(const std::string& pakage) {
  if (Platform::isIPhone() && pakage == engine::Application::identifier()) return gameIdStatic;
  return pakage;
}

void IphoneId::configure() {
  GADApplicationIdentifier = Configuration::get("admobIphoneIdentifier");
  gameIdStatic = Configuration::get("iphoneGameId");
}
