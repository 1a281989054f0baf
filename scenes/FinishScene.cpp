#include "scenes/FinishScene.h"

#include "core/BackButton.h"
#include "core/CanvasFinish.h"
#include "language/Idioma.h"
#include "platform/AspectFitter.h"
#include "platform/SceneManager.h"
#include "scenes/Palette.h"
#include "scenes/SceneKit.h"

using namespace engine;
using scenekit::Place;

namespace {

Place centred(float x, float y, float width, float height) { return Place::at({0.5f, 0.5f}, {x, y}, {width, height}); }

void buildFinishScene(Scene& scene) {
  scenekit::camera(scene, palette::kNight);
  scene.createRoot("Languages").AddComponent<Idioma>();
  GameObject& canvas = scenekit::layer(scene, "Canvas");
  scenekit::panel(canvas, "Background", Place::fill(), Color::white(), "background");
  GameObject& frame = canvas.addChild("Frame");
  frame.AddComponent<AspectFitter>();
  GameObject& screen = frame.addChild("CanvasFinish");
  screen.transform().stretch();
  CanvasFinish& finish = screen.AddComponent<CanvasFinish>();
  scenekit::translatedLabel(screen, "TextTitle", centred(0, 700, 1000, 200), "results", 110, palette::kAmber).bold = true;

  Ref<CanvasFinish> finishRef(&finish);
  Button& next = scenekit::button(screen, "ButtonNext", centred(0, -400, 760, 180), "next", palette::kOrange,
                                  palette::kTextOnAccent, "button", 64);
  scenekit::translated(*next.label(), "next");
  next.onClick.AddListener([finishRef] { finishRef->ButtonNext(); });
  Button& back = scenekit::button(screen, "ButtonBack", centred(0, -640, 760, 150), "main_menu", palette::kButtonDark,
                                  palette::kText, "button", 52);
  scenekit::translated(*back.label(), "main_menu");
  screen.AddComponent<BackButton>().ButtonBack = &back;
}

}  // namespace

void registerFinishScene() { SceneManager::registerScene("FinishScene", buildFinishScene); }
