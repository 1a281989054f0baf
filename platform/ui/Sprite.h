#pragma once

#include <string>

namespace engine {

/// A picture shown by an image: the name of a picture in the assets ("shape_blue" finds
/// pictures/shape_blue.svg or .png). Empty: a plain rectangle of the image's colour.
struct Sprite {
  std::string name;
  friend bool operator==(const Sprite&, const Sprite&) = default;
};

}  // namespace engine
