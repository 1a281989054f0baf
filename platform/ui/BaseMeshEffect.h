#pragma once

#include "platform/engine/Component.h"

namespace engine {

class VertexHelper;

/// An effect on the mesh of the interface element on its object (a colour gradient, say):
/// called each time the element's mesh is built, before it is drawn. Effects run in the
/// order they sit on the object; an inactive effect should leave the mesh as it is.
class BaseMeshEffect : public Component {
 public:
  virtual void ModifyMesh(VertexHelper& vh) = 0;
};

}  // namespace engine
