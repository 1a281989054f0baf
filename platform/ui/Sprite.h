#pragma once

#include <memory>
#include <string>

#include "platform/base/Math.h"
#include "platform/engine/Texture2D.h"

namespace engine {

/// A picture shown by an image: the name of a picture in the assets ("shape_blue" finds
/// pictures/shape_blue.svg or .png), or a rectangle of a texture made at run time (a
/// downloaded promotion). Neither: a plain rectangle of the image's colour.
struct Sprite {
  Sprite() = default;
  /// The picture `pictureName` of the assets.
  explicit Sprite(std::string pictureName) : name(std::move(pictureName)) {}

  std::string name;
  /// Drawn instead of `name` when set.
  std::shared_ptr<Texture2D> texture;
  /// The part of `texture` shown, in its pixels, origin at the lower left.
  Rect rect;
  /// The sprite's centre point, relative to `rect` (0.5, 0.5 is the middle).
  Vector2 pivot{0.5f, 0.5f};

  /// A sprite over `rect` of `texture`; an empty sprite when `texture` is null.
  static Sprite Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot) {
    Sprite made;
    if (!texture) return made;
    made.texture = std::move(texture);
    made.rect = rect;
    made.pivot = pivot;
    return made;
  }

  friend bool operator==(const Sprite&, const Sprite&) = default;
};

}  // namespace engine
