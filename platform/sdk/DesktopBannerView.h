#pragma once

#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/sdk/BannerView.h"

namespace engine {

class GameObject;

/// The desktop stand-in's banner view, in honest test mode: once loaded it is the strip
/// "TestBanner", plainly marked as a test banner, across the edge the caller chose, as
/// tall as its size. Pressing it counts as a click and opens the full-screen page
/// "TestAdPage" (the game waits beneath it) until "ButtonCloseAd" or the back key closes
/// it. Whether a load fills is the "admob.banner" answer.
class DesktopBannerView : public BannerView {
 public:
  DesktopBannerView(std::string adUnitId, AdSize size, AdPosition position);
  ~DesktopBannerView() override;

 protected:
  void onLoadAd() override;
  void onShow() override;
  void onHide() override;
  void onDestroy() override;
  std::string onResponseInfo() override;

 private:
  void loaded();
  void makeStrip();
  void clicked();
  void closePage();
  void removeAll();

  bool visible_ = true;
  bool destroyed_ = false;
  bool hasAd_ = false;
  Ref<GameObject> strip_;
  Ref<GameObject> page_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace engine
