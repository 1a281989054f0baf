#include "platform/engine/CanvasSpace.h"

#include <cmath>

#include "platform/device/Screen.h"

namespace engine {

float CanvasSpace::scaleFactor() {
  float byWidth = static_cast<float>(Screen::width()) / referenceSize.x;
  float byHeight = static_cast<float>(Screen::height()) / referenceSize.y;
  return std::exp2((std::log2(byWidth) + std::log2(byHeight)) / 2.0f);
}

Vector2 CanvasSpace::size() {
  float scale = scaleFactor();
  return {static_cast<float>(Screen::width()) / scale, static_cast<float>(Screen::height()) / scale};
}

Vector2 CanvasSpace::screenToCanvas(Vector2 pixel) {
  float scale = scaleFactor();
  return {pixel.x / scale, (static_cast<float>(Screen::height()) - pixel.y) / scale};
}

}  // namespace engine
