#pragma once

#include <string>

namespace engine {
class GameObject;
}

/// Places copies of templates.
class TemplateCopy {
 public:
  /// A copy of the template named `templateName` under `parent`, keeping the position the
  /// template gives it in the world; null for an unknown template. The caller owns it.
  static engine::GameObject* create(const std::string& templateName, engine::GameObject& parent);
};
