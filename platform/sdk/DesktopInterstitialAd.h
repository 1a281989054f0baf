#pragma once

#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/sdk/InterstitialAd.h"

namespace engine {

class GameObject;

/// The desktop stand-in's interstitial, in honest test mode: shown, it is the full-screen
/// page "TestInterstitial", plainly marked as a test advertisement, over the game, which
/// waits beneath it (its clock stops) until the player closes it with "ButtonCloseAd" or
/// the back key. Pressing the ad's body ("ButtonAdContent") counts as a click and opens
/// nothing. It shows once; whether the show opens or fails is the "admob.interstitialShow"
/// answer, a paid event the "admob.paid" answer.
class DesktopInterstitialAd : public InterstitialAd {
 public:
  explicit DesktopInterstitialAd(std::string adUnitId);
  ~DesktopInterstitialAd() override;

 protected:
  bool onCanShowAd() override;
  void onShow() override;
  void onDestroy() override;
  std::string onResponseInfo() override;

 private:
  enum class State { Loaded, Spent, Destroyed };

  void open();
  void close();
  void removePage();

  State state_ = State::Loaded;
  Ref<GameObject> page_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace engine
