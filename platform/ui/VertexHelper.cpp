/*
 * Converts between an indexed mesh and a flat list of triangle vertices, where shared vertices are
 * repeated.
 */
#include "platform/ui/VertexHelper.h"

namespace engine {

void VertexHelper::Clear() {
  vertices_.clear();
  indices_.clear();
}

void VertexHelper::AddTriangle(int a, int b, int c) {
  indices_.push_back(a);
  indices_.push_back(b);
  indices_.push_back(c);
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
  stream.clear();
  stream.reserve(indices_.size());
  for (int index : indices_) stream.push_back(vertices_[static_cast<std::size_t>(index)]);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
  // An incomplete last triangle is dropped: of 8 vertices, 6 are added.
  const std::size_t whole = stream.size() - stream.size() % 3;
  for (std::size_t i = 0; i < whole; ++i) {
    // Taken before the push, so it is the new vertex's own index.
    indices_.push_back(currentVertCount());
    vertices_.push_back(stream[i]);
  }
}

}  // namespace engine
