/*
 * Checks when the game asks for a rating: from the eighth counted start, once two days have passed
 * since the recorded first launch, and not on a start that already shows a notification. Launch
 * count, first launch and the "don't show again" mark live in KeyValueStore, so they carry over as
 * startAt() moves the held clock and starts the game anew. Tests preset these values to leave one
 * rule undecided, then click a button and follow the later starts.
 */
#include "promotion/DialogRateUs.h"

#include <gtest/gtest.h>

#include "platform/base/Outbox.h"
#include "platform/device/KeyValueStore.h"
#include "platform/device/WallClock.h"
#include "platform/engine/Engine.h"
#include "promotion/DialogNotification.h"
#include "tests/promotion/PromotionFixture.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

const std::string kBody = std::string(PromotionTest::kRateUs) + "/Body";
const std::string kRateNow = kBody + "/ImageBackground/Buttons/ButtonRateNow";
const std::string kNoThanks = kBody + "/ImageBackground/Buttons/ButtonNoThanks";
const std::string kNotificationBody = std::string(PromotionTest::kNotification) + "/Body";

/// 2027-01-01T00:00:00Z: a multiple of 128 seconds, so that it is stored exactly.
const WallClock::TimePoint kFirst = *WallClock::parse("2027-01-01T00:00:00Z");
constexpr float kFirstSeconds = 1798761600.0f;

int launches() { return KeyValueStore::GetInt(DialogRateUs::KEY_LAUNCH_COUNT, 0); }

class DialogRateUsTest : public PromotionTest {
 protected:
  /// The next start of the game at `moment`.
  void startAt(WallClock::TimePoint moment) {
    // The clock is set before start(), because the start itself records the first launch and
    // applies the day rule.
    WallClock::hold(moment);
    Engine::shutdown();
    start();
  }
};

TEST_F(DialogRateUsTest, TheEighthStartPromptsOnceTwoDaysHavePassed) {
  for (int i = 1; i <= 7; ++i) {
    // The seventh start is six days after the first, so the day rule is long met and only the
    // count holds the prompt back.
    startAt(kFirst + std::chrono::hours(24) * i);
    EXPECT_FALSE(shown(kBody)) << "start " << i;
    EXPECT_EQ(launches(), i);
  }
  EXPECT_EQ(DialogRateUs::getFirtsLaunch(), kFirstSeconds + 86400.0f) << "the first counted start's time";

  KeyValueStore::DeleteAll();
  for (int i = 1; i <= 8; ++i) {
    startAt(kFirst + std::chrono::hours(1) * i);
    EXPECT_FALSE(shown(kBody)) << "start " << i << ": eight starts, but not yet two days";
  }
  startAt(kFirst + std::chrono::hours(48));
  EXPECT_FALSE(shown(kBody)) << "two days after the first start, not after the first moment counted";
  // The first launch was at hour 1. As a float its 3600 s past kFirst become 3584, the nearest
  // multiple of 128; two days more give 176384. Hour 49 is 176400 s, which also rounds to 176384,
  // so the limit is just reached.
  startAt(kFirst + std::chrono::hours(49));
  EXPECT_TRUE(shown(kBody)) << "the first start at or after first launch + 2 days";
  EXPECT_TRUE(DialogNotification::shaMostrat);
  EXPECT_EQ(launches(), 10);
}

TEST_F(DialogRateUsTest, TheDayRuleIsReckonedInThirtyTwoBitFloats) {
  // first + 172800 = 1798934400. At 63 s before it, the current time as a float rounds up to
  // it (present-day floats are 128 s apart), so the prompt comes 63 s early; at 65 s before,
  // it rounds down and does not.
  KeyValueStore::SetFloat(DialogRateUs::KEY_FIRST_LAUNCH, kFirstSeconds);
  // 20 is well past eight, so the day rule alone decides both starts.
  KeyValueStore::SetInt(DialogRateUs::KEY_LAUNCH_COUNT, 20);
  startAt(kFirst + 172800s - 65s);
  EXPECT_FALSE(shown(kBody));
  startAt(kFirst + 172800s - 63s);
  EXPECT_TRUE(shown(kBody));
}

TEST_F(DialogRateUsTest, NoThanksStartsTheCountAgain) {
  KeyValueStore::SetFloat(DialogRateUs::KEY_FIRST_LAUNCH, kFirstSeconds);
  // The start below raises this to eight, the lowest count that prompts.
  KeyValueStore::SetInt(DialogRateUs::KEY_LAUNCH_COUNT, 7);
  startAt(kFirst + 72h);
  ASSERT_TRUE(shown(kBody));
  click(kNoThanks);
  EXPECT_FALSE(shown(kBody));
  EXPECT_EQ(launches(), 0);
  EXPECT_TRUE(Outbox::find("Util.goToRateApp").empty());
  for (int i = 1; i <= 7; ++i) {
    startAt(kFirst + 72h + std::chrono::minutes(i));
    EXPECT_FALSE(shown(kBody)) << "start " << i << " of the new count";
  }
  startAt(kFirst + 80h);
  EXPECT_TRUE(shown(kBody)) << "the eighth, with the first launch kept";
  EXPECT_EQ(DialogRateUs::getFirtsLaunch(), kFirstSeconds);
}

TEST_F(DialogRateUsTest, RateNowOpensTheStoreAndEndsTheCounting) {
  KeyValueStore::SetFloat(DialogRateUs::KEY_FIRST_LAUNCH, kFirstSeconds);
  KeyValueStore::SetInt(DialogRateUs::KEY_LAUNCH_COUNT, 9);
  startAt(kFirst + 72h);
  ASSERT_TRUE(shown(kBody));
  click(kRateNow);
  EXPECT_FALSE(shown(kBody));
  EXPECT_EQ(KeyValueStore::GetInt(DialogRateUs::KEY_DONT_SHOW_AGAIN, 0), 1);
  auto store = Outbox::find("Util.goToRateApp");
  ASSERT_EQ(store.size(), 1u);
  EXPECT_EQ(store[0].args, std::vector<std::string>{"com.orvel.krasp"});
  for (int i = 1; i <= 3; ++i) {
    startAt(kFirst + 100h + std::chrono::hours(i));
    EXPECT_FALSE(shown(kBody));
    // The start that showed the prompt raised 9 to 10. After Rate Now the count stays there.
    EXPECT_EQ(launches(), 10) << "nothing is counted any more";
  }
}

TEST_F(DialogRateUsTest, AClockSetBackKeepsThePromptAway) {
  KeyValueStore::SetFloat(DialogRateUs::KEY_FIRST_LAUNCH, kFirstSeconds);
  KeyValueStore::SetInt(DialogRateUs::KEY_LAUNCH_COUNT, 30);
  startAt(kFirst - std::chrono::hours(24 * 30));
  EXPECT_FALSE(shown(kBody));
  startAt(kFirst + 47h);
  EXPECT_FALSE(shown(kBody));
  EXPECT_EQ(DialogRateUs::getFirtsLaunch(), kFirstSeconds) << "the recorded first launch stays";
  // Exactly two days after the first launch is enough: the limit itself counts.
  startAt(kFirst + 48h);
  EXPECT_TRUE(shown(kBody));
}

TEST_F(DialogRateUsTest, NeverOnTheStartThatShowsANotification) {
  KeyValueStore::SetFloat(DialogRateUs::KEY_FIRST_LAUNCH, kFirstSeconds);
  KeyValueStore::SetInt(DialogRateUs::KEY_LAUNCH_COUNT, 12);
  storeEarlier("1;5;com.orvel.other;A message;;");
  // The server repeats the stored identifier and package. A different message would reset the
  // snooze, and the notification would come up again on the next start.
  serve(reply({"1", "5", "com.orvel.other", "A message", "", ""}));
  startAt(kFirst + 84h);
  EXPECT_TRUE(shown(kNotificationBody));
  EXPECT_FALSE(shown(kBody)) << "the notification came first on this start";
  EXPECT_EQ(launches(), 13) << "the start still counts";
  click(kNotificationBody + "/ImageBackground/Buttons2/Button1");  // "close": snoozed for the day
  // Lets this start's fetch finish before the next start, so its reply has met the snooze.
  settle();
  startAt(kFirst + 84h + 1min);  // the same local date
  EXPECT_FALSE(shown(kNotificationBody));
  EXPECT_TRUE(shown(kBody)) << "the next start without a notification prompts";
}

}  // namespace
