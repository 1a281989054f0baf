#pragma once

#include <vector>

#include "platform/base/Math.h"
#include "platform/ui/BaseMeshEffect.h"
#include "platform/ui/VertexHelper.h"

/// Colours the vertices of its interface element's mesh with a linear gradient, top to
/// bottom or left to right.
class Gradient : public engine::BaseMeshEffect {
 public:
  enum class Type { Vertical = 0, Horizontal = 1 };

  Type GradientType = Type::Vertical;
  /// Subtracted from each vertex's relative position before it is coloured.
  float Offset = 0;
  /// The top colour (vertical) or the left colour (horizontal).
  engine::Color32 StartColor{255, 255, 255, 255};
  /// The bottom colour (vertical) or the right colour (horizontal).
  engine::Color32 EndColor{0, 0, 0, 255};

  /// While active, rebuilds the mesh from its triangle vertices coloured by `ModifyVertices`.
  void ModifyMesh(engine::VertexHelper& vh) override;
  /// Replaces each vertex's colour by its place between the lowest and highest vertex.
  /// A mesh whose vertices all share the coordinate keeps its colours.
  void ModifyVertices(std::vector<engine::UIVertex>& _vertexList);
};
