#pragma once

#include <optional>

#include "platform/engine/Component.h"
#include "platform/sdk/ConsentSdk.h"

/// The consent flow, run each time its scene starts: it asks the consent SDK to update the
/// consent information, to show its form when one is required and whether ads may be
/// requested; once they may, it stores the consent flag, passes consent to the second ad
/// network and starts the interstitials and the banner of the scene.
class UmpManager2 : public engine::Component {
 public:
  void Start() override;

  /// The update's completion: stops at an error, else shows the form if required and, once
  /// it is dismissed, starts the ads if they may be requested.
  static void OnConsentInfoUpdated(std::optional<engine::ConsentSdk::FormError> consentError);
  /// Passes consent to the second ad network: metadata "gdpr" with "consent" = "true".
  static void acceptConcentFormNubo();
};
