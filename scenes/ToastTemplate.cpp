#include "scenes/ToastTemplate.h"

#include <memory>

#include "platform/engine/Templates.h"
#include "platform/ui/Canvas.h"
#include "scenes/Palette.h"
#include "scenes/SceneKit.h"

using namespace engine;
using scenekit::Place;

void registerToastTemplate() {
  Templates::registerTemplate("CanvasToast", [] {
    auto layer = std::make_unique<GameObject>("CanvasToast");
    layer->tag = "Toast";
    layer->transform().stretch();
    layer->AddComponent<Canvas>().sortingOrder = 100;
    GameObject& toast = scenekit::panel(*layer, "Toast", Place::at({0.5f, 0.2f}, {0, 0}, {820, 150}),
                                        palette::kToast, "button");
    toast.tag = "Toast";
    Text& text = scenekit::label(toast, "TextToast", Place::fill(24), "", 52, palette::kText);
    text.bold = true;
    text.bestFit = true;
    return layer;
  });
}
