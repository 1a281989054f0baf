#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace engine {

/// A sound attached to an object.
class AudioSource : public Component {
 public:
  std::string clip;
  void Play();
};

}  // namespace engine
