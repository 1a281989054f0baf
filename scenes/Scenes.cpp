/*
 * Registers the game's scenes, the toast template and the consent form, in turn.
 */
#include "scenes/Scenes.h"

#include "scenes/AdsAndConsent.h"
#include "scenes/FinishScene.h"
#include "scenes/MainScene.h"
#include "scenes/ToastTemplate.h"

void registerScenes() {
  registerMainScene();
  registerFinishScene();
  registerToastTemplate();
  adscontent::registerConsentForm();
}
