#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"

/// Shows the translations of several tags, joined by spaces, in its object's label each
/// time the object becomes active. A language change reaches it when it is next shown.
class TextScriptNew : public engine::Component {
 public:
  std::vector<std::string> tagsName;
  bool mayusculas = false;

  /// Shows the joined translations now; an empty tag contributes an empty text.
  void setLenguage();
  void OnEnable() override;
};
