#pragma once

#include <vector>

#include "platform/base/Math.h"

namespace engine {

/// One vertex of an interface element's mesh: its position in canvas units (y up), its
/// colour and its texture coordinate (0..1, origin at the picture's lower left).
struct UIVertex {
  Vector3 position;
  Color32 color;
  Vector2 uv0;
  friend bool operator==(const UIVertex&, const UIVertex&) = default;
};

/// The mesh of an interface element while it is built: vertices and the triangles that
/// index them. Mesh effects read and rewrite it before it is drawn.
class VertexHelper {
 public:
  void Clear();
  int currentVertCount() const { return static_cast<int>(vertices_.size()); }
  int currentIndexCount() const { return static_cast<int>(indices_.size()); }

  void AddVert(const UIVertex& vertex) { vertices_.push_back(vertex); }
  void AddTriangle(int a, int b, int c);
  void PopulateUIVertex(UIVertex& vertex, int index) const { vertex = vertices_[static_cast<std::size_t>(index)]; }
  void SetUIVertex(const UIVertex& vertex, int index) { vertices_[static_cast<std::size_t>(index)] = vertex; }

  /// The mesh as a list of triangle vertices, three a triangle, replacing `stream`'s contents.
  void GetUIVertexStream(std::vector<UIVertex>& stream) const;
  /// Adds triangles given as a list of triangle vertices, three a triangle.
  void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);

  const std::vector<UIVertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }

 private:
  std::vector<UIVertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
