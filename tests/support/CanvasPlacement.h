#pragma once

#include <string>

#include "platform/base/Math.h"
#include "platform/engine/GameObject.h"
#include "scenes/SceneKit.h"

/// A child of `parent` covering `r` (canvas units, origin bottom left) of a full-screen parent.
inline engine::GameObject& placeAt(engine::GameObject& parent, const std::string& name, engine::Rect r) {
  engine::GameObject& object = parent.addChild(name);
  scenekit::place(object, {{0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height}, {0, 0}});
  return object;
}
