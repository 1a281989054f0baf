/*
 * Each change goes through the stored balance and then refreshes one shared label, which belongs
 * to the wallet that last woke or was enabled.
 */
#include "core/CoinsHelper.h"

#include "platform/base/Math.h"
#include "platform/device/KeyValueStore.h"
#include "services/Util.h"

using engine::KeyValueStore;

// A function-local static is created at first use, so it exists whichever wallet asks first.
engine::Ref<engine::Text>& CoinsHelper::textCoinsStatic() {
  static engine::Ref<engine::Text> registered;
  return registered;
}

void CoinsHelper::Awake() {
  textCoinsStatic() = TextCoins;
  updateCoins();
}

void CoinsHelper::OnEnable() {
  textCoinsStatic() = TextCoins;
  updateCoins();
}

int CoinsHelper::getCoins() { return KeyValueStore::GetInt(gameCoins, 0); }
std::string CoinsHelper::getCoinsString() { return std::to_string(getCoins()); }
// Writes the store alone; the label keeps its old text until updateCoins.
void CoinsHelper::saveCoins(int coins) { KeyValueStore::SetInt(gameCoins, coins); }
bool CoinsHelper::haveCoins(int coins) { return getCoins() >= coins; }

void CoinsHelper::upCoins(int coins) {
  saveCoins(engine::saturatingAdd(getCoins(), coins));
  updateCoins();
}

void CoinsHelper::upCoins(engine::Component* mb, int coins) {
  Util::showToast(mb, "+ " + std::to_string(coins), kToastSeconds);
  upCoins(coins);
}

void CoinsHelper::downCoins(engine::Component* mb, int coins) {
  Util::showToast(mb, "- " + std::to_string(coins), kToastSeconds);
  downCoins(coins);
}

// The balance can go below zero, so callers check haveCoins first, as the help buttons in
// CanvasGame do.
void CoinsHelper::downCoins(int coins) {
  saveCoins(engine::saturatingSubtract(getCoins(), coins));
  updateCoins();
}

void CoinsHelper::updateCoins() {
  if (engine::Text* label = textCoinsStatic().get()) label->text = getCoinsString();
}
