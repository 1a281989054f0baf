#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"

/// Asks the player to rate the game in the store once it has been started often enough over
/// enough days. It counts its own starts and remembers the time of the first; the rate-now
/// button opens the game's store page and ends the prompting for good, the no-thanks button
/// starts the count again. It shares `DialogNotification::shaMostrat` with the notification
/// dialog, so that the two never appear on the same start.
class DialogRateUs : public engine::Component {
 public:
  /// The dialog itself, hidden until the prompt is shown (set in the scene).
  engine::Ref<engine::GameObject> body;
  /// Found under `body` when the prompt is shown.
  engine::Ref<engine::Button> buttonRateNow;
  engine::Ref<engine::Button> buttonNoThanks;

  static constexpr std::int32_t DAYS_UNTIL_PROMPT = 2;
  static constexpr std::int32_t LAUNCH_UNTIL_PROMPT = 8;

  static constexpr const char* KEY_DONT_SHOW_AGAIN = "dontShowAgainRate2";
  static constexpr const char* KEY_LAUNCH_COUNT = "LaunchCount1";
  static constexpr const char* KEY_FIRST_LAUNCH = "FirtsLaunch";

  /// The decision, once, before the first frame.
  void Start() override;

  /// Whole seconds from 1970-01-01 00:00 UTC to now (the unit is seconds, whatever the name).
  static std::int64_t GetCurrentUnixTimestampMillis();
  /// `DAYS_UNTIL_PROMPT` days in seconds.
  static std::int64_t daysToMilis();
  static bool isDontShowAgain();
  static void dontShowAgain();
  static int getLaunchCount();
  static void saveLaunchCount(int count);
  static void upLaunchCount();
  /// The first counted start in seconds since 1970, as a 32-bit float (0: not recorded).
  static float getFirtsLaunch();
  static void saveFirtsLaunch();

 private:
  void onRateNow();
  void onNoThanks();
};
