/*
 * Recolours a mesh by unpacking it into a vertex list, changing the colours there and writing the
 * list back. ModifyVertices measures the mesh's extent along one axis and blends by each vertex's
 * place in it.
 */
#include "toolkit/Gradient.h"

#include <algorithm>

namespace {

std::uint8_t blend(std::uint8_t a, std::uint8_t b, float t) {
  // The difference is taken as an int, so it may be negative: from 200 to 100 at 0.5 gives 150.
  return static_cast<std::uint8_t>(static_cast<float>(a) + static_cast<float>(b - a) * t);
}

engine::Color32 blend(engine::Color32 a, engine::Color32 b, float t) {
  return {blend(a.r, b.r, t), blend(a.g, b.g, t), blend(a.b, b.b, t), blend(a.a, b.a, t)};
}

}  // namespace

void Gradient::ModifyMesh(engine::VertexHelper& vh) {
  if (!isActiveAndEnabled()) return;
  std::vector<engine::UIVertex> list;
  vh.GetUIVertexStream(list);
  ModifyVertices(list);
  // Without clearing, the coloured triangles would be added to the old ones.
  vh.Clear();
  vh.AddUIVertexTriangleStream(list);
}

void Gradient::ModifyVertices(std::vector<engine::UIVertex>& _vertexList) {
  if (!isActiveAndEnabled() || _vertexList.empty()) return;
  const bool vertical = GradientType == Type::Vertical;
  auto coordinate = [vertical](const engine::UIVertex& v) { return vertical ? v.position.y : v.position.x; };
  auto [lowest, highest] = std::minmax_element(_vertexList.begin(), _vertexList.end(),
                                               [&](const auto& a, const auto& b) { return coordinate(a) < coordinate(b); });
  const float low = coordinate(*lowest);
  const float range = coordinate(*highest) - low;
  // A zero range would make the division below invalid.
  if (range <= 0) return;
  for (engine::UIVertex& v : _vertexList) {
    // A vertex halfway along with an Offset of 0.25 gets t = 0.25.
    const float t = std::clamp((coordinate(v) - low) / range - Offset, 0.0f, 1.0f);
    // The vertical ends are swapped because y grows upward: t is 1 at the top, where StartColor
    // belongs.
    v.color = vertical ? blend(EndColor, StartColor, t) : blend(StartColor, EndColor, t);
  }
}
