#include "ads/FullBanner.h"

#include "platform/base/Outbox.h"

void FullBanner::showInterstitial() { engine::Outbox::record("FullBanner.showInterstitial"); }

void FullBanner::showInterstitialOneTime() { engine::Outbox::record("FullBanner.showInterstitialOneTime"); }
