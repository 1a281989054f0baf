#pragma once

/// Full-screen interstitial ads between parts of the game. Until the ad networks are
/// connected, each request is recorded in the outbox and does nothing else.
class FullBanner {
 public:
  /// The paced request, made when a run ends.
  static void showInterstitial();
  /// The once-per-process request, made when the level selection is shown.
  static void showInterstitialOneTime();
};
