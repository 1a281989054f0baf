#include "scenes/Scenes.h"

#include "scenes/FinishScene.h"
#include "scenes/MainScene.h"

void registerScenes() {
  registerMainScene();
  registerFinishScene();
}
