#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/Button.h"

/// The back key (and an optional on-screen back button) of the secondary scenes: it loads
/// `scene`, or quits the application when `isQuitOnBack` is set.
class BackButton : public engine::Component {
 public:
  bool isQuitOnBack = false;
  std::string scene = "MainScene";
  engine::Ref<engine::Button> ButtonBack;

  void Start() override;
  void Update() override;
  void DoBack();
};
