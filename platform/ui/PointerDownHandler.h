#pragma once

namespace engine {

/// Implemented by components that listen for pointer presses on their element.
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown() = 0;
};

}  // namespace engine
