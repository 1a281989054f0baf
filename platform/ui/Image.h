#pragma once

#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/ui/Sprite.h"

namespace engine {

class VertexHelper;

/// A picture (or a plain rectangle) filling its object's rectangle, tinted by `color`.
/// It is drawn as a mesh that the mesh effects on its object may change.
class Image : public Component {
 public:
  Sprite sprite;
  Color color = Color::white();
  bool preserveAspect = false;
  /// Takes pointer presses, so that what lies below it gets none (dialog backdrops).
  bool raycastTarget = false;

  /// Builds into `vh` the mesh the image is drawn with over `area` (canvas units): two
  /// triangles in `color` with the whole picture on them, then every mesh effect on the
  /// object in order.
  void buildMesh(VertexHelper& vh, Rect area) const;
};

}  // namespace engine
