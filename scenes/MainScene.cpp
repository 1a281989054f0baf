#include "scenes/MainScene.h"

#include <memory>
#include <string>

#include "platform/SceneManager.h"
#include "scenes/SceneKit.h"

using namespace engine;
using scenekit::Place;

namespace {

constexpr Color kBackground{0.09f, 0.11f, 0.16f, 1};
constexpr Color kTitle{1.0f, 0.78f, 0.2f, 1};
constexpr Color kButton{0.9f, 0.33f, 0.2f, 1};
constexpr Color kWhite{1, 1, 1, 1};

/// A first main screen: the title and a button that counts its presses.
void buildMainScene(Scene& scene) {
  scenekit::camera(scene, kBackground);
  GameObject& canvas = scenekit::layer(scene, "Canvas");
  GameObject& menu = canvas.addChild("CanvasMainMenu");
  menu.transform().stretch();
  scenekit::label(menu, "TextTitle", Place::band(0.75f, 0, 260), "Krasp", 200, kTitle).bold = true;
  Text& status = scenekit::label(menu, "TextStatus", Place::band(0.5f, 120, 120), "Ready?", 64, kWhite);
  Button& play = scenekit::button(menu, "ButtonPlay", Place::at({0.5f, 0.5f}, {0, -120}, {640, 180}), "Play",
                                  kButton, kWhite);
  auto presses = std::make_shared<int>(0);
  Ref<Text> statusRef(&status);
  play.onClick.AddListener([presses, statusRef] {
    ++*presses;
    if (Text* text = statusRef.get()) text->text = "Pressed " + std::to_string(*presses) + (*presses == 1 ? " time" : " times");
  });
}

}  // namespace

void registerMainScene() { SceneManager::registerScene("MainScene", buildMainScene); }
