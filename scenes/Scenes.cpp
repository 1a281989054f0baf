#include "scenes/Scenes.h"

#include "scenes/MainScene.h"

void registerScenes() { registerMainScene(); }
