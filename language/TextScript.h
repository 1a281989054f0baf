#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

/// Shows the translation of one tag in its object's label each time the object becomes
/// active; a language change refreshes it while it is active.
class TextScript : public engine::Component {
 public:
  std::string tagName;
  bool mayusculas = false;

  /// Shows the translation of `tagName` now (upper case when `mayusculas`); an empty tag
  /// is reported in the log and changes nothing.
  void setLenguage();
  void OnEnable() override;

  /// The label on `object` itself, else the first label among its active children (depth
  /// first), else null.
  static engine::Text* findLabel(const engine::GameObject& object);
  /// Gives the `TextScript` on `object` or below it (the label of a button) the tag `tag`,
  /// shown at once when it is active, else when it becomes so; false when there is none.
  static bool setTag(engine::GameObject& object, const std::string& tag);
  /// The log line for a component whose tag is missing.
  static void warnEmptyTag(const engine::GameObject& object);
};
