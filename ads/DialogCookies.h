#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

/// The privacy notice: a dialog that says, in the current language, how the game and its
/// partners use device identifiers. Its confirm button hides it.
class DialogCookies : public engine::Component {
 public:
  /// The notice's label, found when created.
  engine::Ref<engine::Text> textCookies;
  /// The confirm button, found when created.
  engine::Ref<engine::Button> buttonOK;

  void Awake() override;
  void OnEnable() override;

  /// The notice for the interface language `idioma`: Spanish, French, or English for
  /// every other language.
  static std::string privacyText(const std::string& idioma);
};
