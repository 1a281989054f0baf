/*
 * Decides at start-up, from values kept in the key-value store, whether to open the rating prompt,
 * and wires its two buttons if so. The checks run from the opt-out to the launch count, the
 * elapsed time and the flag shared with the notification dialog, and the first one that fails ends
 * the start. The buttons then change what the next start reads: one stores the opt-out, the other
 * sets the count back to zero.
 */
#include "promotion/DialogRateUs.h"

#include "platform/device/Application.h"
#include "platform/device/KeyValueStore.h"
#include "platform/device/WallClock.h"
#include "promotion/DialogNotification.h"
#include "services/Util.h"

using engine::KeyValueStore;

void DialogRateUs::Start() {
  if (isDontShowAgain()) return;
  upLaunchCount();
  // Zero stands for "not recorded", so the time is written at the first counted start and kept by
  // later ones.
  if (getFirtsLaunch() == 0.0f) saveFirtsLaunch();
  // The count already includes this start: with a limit of 8, counts 1 to 7 stop here and 8 goes
  // on.
  if (getLaunchCount() < LAUNCH_UNTIL_PROMPT) return;
  // Each term is a 32-bit float, as the first launch is stored: present-day times have a
  // resolution of 128 seconds there.
  const float firstLaunch = getFirtsLaunch();
  // Two days give 2 * 86400 = 172800, in seconds like the other two terms.
  const float wait = static_cast<float>(daysToMilis());
  const float now = static_cast<float>(GetCurrentUnixTimestampMillis());
  const float due = firstLaunch + wait;
  if (due > now) return;
  if (DialogNotification::shaMostrat) return;
  DialogNotification::shaMostrat = true;

  if (!body) return;
  body->SetActive(true);
  engine::Ref<DialogRateUs> self(this);
  if (engine::GameObject* rate = body->FindChild("ImageBackground/Buttons/ButtonRateNow")) {
    buttonRateNow = rate->GetComponent<engine::Button>();
    if (buttonRateNow)
      buttonRateNow->onClick.AddListener([self] {
        if (self) self->onRateNow();
      });
  }
  if (engine::GameObject* later = body->FindChild("ImageBackground/Buttons/ButtonNoThanks")) {
    buttonNoThanks = later->GetComponent<engine::Button>();
    if (buttonNoThanks)
      buttonNoThanks->onClick.AddListener([self] {
        if (self) self->onNoThanks();
      });
  }
}

void DialogRateUs::onRateNow() {
  dontShowAgain();
  Util::goToRateApp(engine::Application::identifier());
  if (body) body->SetActive(false);
}

void DialogRateUs::onNoThanks() {
  // The first-launch time stays, so the prompt can return on the eighth start from here without
  // another two-day wait.
  saveLaunchCount(0);
  if (body) body->SetActive(false);
}

std::int64_t DialogRateUs::GetCurrentUnixTimestampMillis() {
  return engine::WallClock::toUnixSeconds(engine::WallClock::now());
}

std::int64_t DialogRateUs::daysToMilis() { return static_cast<std::int64_t>(DAYS_UNTIL_PROMPT) * 86400; }

bool DialogRateUs::isDontShowAgain() { return KeyValueStore::GetInt(KEY_DONT_SHOW_AGAIN, 0) == 1; }

void DialogRateUs::dontShowAgain() { KeyValueStore::SetInt(KEY_DONT_SHOW_AGAIN, 1); }

int DialogRateUs::getLaunchCount() { return KeyValueStore::GetInt(KEY_LAUNCH_COUNT, 0); }

void DialogRateUs::saveLaunchCount(int count) { KeyValueStore::SetInt(KEY_LAUNCH_COUNT, count); }

void DialogRateUs::upLaunchCount() { saveLaunchCount(getLaunchCount() + 1); }

float DialogRateUs::getFirtsLaunch() { return KeyValueStore::GetFloat(KEY_FIRST_LAUNCH, 0.0f); }

void DialogRateUs::saveFirtsLaunch() {
  KeyValueStore::SetFloat(KEY_FIRST_LAUNCH, static_cast<float>(GetCurrentUnixTimestampMillis()));
}
