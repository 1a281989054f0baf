#include "platform/ui/Image.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/BaseMeshEffect.h"
#include "platform/ui/VertexHelper.h"

namespace engine {

void Image::buildMesh(VertexHelper& vh, Rect area) const {
  vh.Clear();
  const Color32 tint = Color32::from(color);
  const float x0 = area.x, y0 = area.y, x1 = area.x + area.width, y1 = area.y + area.height;
  vh.AddVert({{x0, y0, 0}, tint, {0, 0}});
  vh.AddVert({{x0, y1, 0}, tint, {0, 1}});
  vh.AddVert({{x1, y1, 0}, tint, {1, 1}});
  vh.AddVert({{x1, y0, 0}, tint, {1, 0}});
  // Split along the diagonal from the upper left to the lower right: SDL's software
  // renderer then sees the rectangle and copies the picture pixel for pixel.
  vh.AddTriangle(0, 1, 3);
  vh.AddTriangle(1, 2, 3);
  for (const auto& component : gameObject().components()) {
    if (auto* effect = dynamic_cast<BaseMeshEffect*>(component.get())) effect->ModifyMesh(vh);
  }
}

}  // namespace engine
