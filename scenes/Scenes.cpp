#include "scenes/Scenes.h"

#include "scenes/FinishScene.h"
#include "scenes/MainScene.h"
#include "scenes/ToastTemplate.h"

void registerScenes() {
  registerMainScene();
  registerFinishScene();
  registerToastTemplate();
}
