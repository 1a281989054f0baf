#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;

/// Templates (prefabs) by name: functions that build a detached object tree.
class Templates {
 public:
  using Builder = std::function<std::unique_ptr<GameObject>()>;

  static void registerTemplate(const std::string& name, Builder builder);
  static bool hasTemplate(const std::string& name);
  /// Places a copy of the template under `parent` (a root of the active scene when null);
  /// its engine steps start as for any new object. Null for an unknown name.
  static GameObject* Instantiate(const std::string& name, GameObject* parent = nullptr);
};

}  // namespace engine
