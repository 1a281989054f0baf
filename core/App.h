#pragma once

#include "platform/engine/Component.h"

/// The start-up component of the main scene: sets the debug switch when created and,
/// before the first frame, stores a language from the device, the first-start flag and the
/// welcome coins; tells the player when the settings store was damaged and rebuilt.
class App : public engine::Component {
 public:
  bool isDebugOrvel = true;

  void Awake() override;
  void Start() override;

  static bool isFirstTime();
  static void saveFirstTime(int firtsTime);
  static bool isFirstCoins();
  static void saveFirstCoins(int firtsCoins);

  static constexpr int kWelcomeCoins = 350;
  static constexpr float kNoticeSeconds = 4.0f;
};
