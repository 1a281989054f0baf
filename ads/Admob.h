#pragma once

/// The stored consent flag that gates every ad load and show: 1 under "IsConsentForm" once
/// the consent SDK has said that ads may be requested.
class Admob {
 public:
  static constexpr const char* IS_CONSENT_FORM = "IsConsentForm";

  static void setIsConsentForm(int IsConsentForm);
  /// The stored flag (default 0) equals 1.
  static bool isConsentFormAccepted();
};
