#include "scenes/ToastTemplate.h"

#include <memory>

#include "platform/engine/Templates.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FrameFitter.h"
#include "scenes/Palette.h"
#include "scenes/SceneKit.h"

using namespace engine;
using scenekit::Place;

void registerToastTemplate() {
  Templates::registerTemplate("CanvasToast", [] {
    auto layer = std::make_unique<GameObject>("CanvasToast");
    layer->tag = "Toast";
    layer->AddComponent<Canvas>().sortingOrder = 100;
    // The layer is laid out as the game's own frame, so that a toast keeps to the game's
    // column in a landscape window too.
    layer->AddComponent<FrameFitter>();
    // In the frame's bottom strip, below the last answer on the round, the game-service
    // buttons of the menu and the level list: a toast hides nothing that can be pressed.
    GameObject& toast = scenekit::panel(*layer, "Toast", Place::at({0.5f, 0}, {0, 44}, {1000, 80}),
                                        palette::kToast, "button");
    toast.tag = "Toast";
    Text& text = scenekit::label(toast, "TextToast", Place::fill(10), "", 44, palette::kText);
    text.bold = true;
    text.bestFit = true;
    return layer;
  });
}
