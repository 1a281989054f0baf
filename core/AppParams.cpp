/*
 * Copies the ad services' ids from the configuration into the static strings.
 */
#include "core/AppParams.h"

#include "core/Configuration.h"

// Reads through `Configuration::get`, so the values must be loaded by then; a later change there
// needs another call.
void AppParams::configure() {
  admobAndroidIdentifier = Configuration::get("admobAndroidIdentifier");
  admobIphoneIdentifier = Configuration::get("admobIphoneIdentifier");
  admobAndroidSmallid = Configuration::get("admobAndroidSmallid");
  admobIphoneSmallid = Configuration::get("admobIphoneSmallid");
  admobAndroidFullid = Configuration::get("admobAndroidFullid");
  admobIphoneFullid = Configuration::get("admobIphoneFullid");
  placementNuboSmallId = Configuration::get("placementNuboSmallId");
  gameId = Configuration::get("gameId");
}
