/*
 * Forwards scene loading and the active scene's name to the engine; the member function and the
 * static one do the same.
 */
#include "core/SceneManagerOrvel.h"

#include "platform/engine/SceneManager.h"

void SceneManagerOrvel::openSceneStatic(const std::string& scene) { engine::SceneManager::LoadScene(scene); }
void SceneManagerOrvel::openScene(const std::string& scene) { openSceneStatic(scene); }
std::string SceneManagerOrvel::loadedLevelName() { return engine::SceneManager::activeSceneName(); }
