#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Text.h"

/// The player's coins, kept in the settings store under "game_coins", read and written at
/// every use and never cached, shown on the label of the wallet component created last.
class CoinsHelper : public engine::Component {
 public:
  static constexpr const char* gameCoins = "game_coins";
  static constexpr float kToastSeconds = 1.5f;

  /// The label this scene uses for the balance.
  engine::Ref<engine::Text> TextCoins;

  void Awake() override;
  /// A wallet shown again takes the label back, so that it never shows an old balance.
  void OnEnable() override;

  static int getCoins();
  static std::string getCoinsString();
  static void saveCoins(int coins);
  static bool haveCoins(int coins);
  static void upCoins(int coins);
  /// Shows the toast "+ N" for 1.5 seconds, timed by `mb`, then adds the coins.
  static void upCoins(engine::Component* mb, int coins);
  static void downCoins(int coins);
  /// Shows the toast "- N" for 1.5 seconds, timed by `mb`, then takes the coins (no floor).
  static void downCoins(engine::Component* mb, int coins);
  /// The registered label shows the balance.
  static void updateCoins();

 private:
  static engine::Ref<engine::Text>& textCoinsStatic();
};
