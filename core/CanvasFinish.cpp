#include "core/CanvasFinish.h"

#include "core/GameControl.h"
#include "core/SceneManagerOrvel.h"

void CanvasFinish::ButtonNext() {
  GameControl::isGame = true;
  SceneManagerOrvel::openSceneStatic("MainScene");
}
