#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

/// The consent SDK: it updates the user's consent information, loads and shows its consent
/// form when one is required, and says whether ads may be requested. Completions come on
/// the main thread on a later frame, never inside the call. Every call and completion is
/// recorded in the outbox ("Consent.<name>").
class ConsentSdk {
 public:
  /// The request's one setting.
  struct RequestParameters {
    bool tagForUnderAgeOfConsent = false;
  };
  /// An error of an update or of the form.
  struct FormError {
    int errorCode = 0;
    std::string message;
    /// "Error 2: The network cannot be reached."
    std::string toString() const { return "Error " + std::to_string(errorCode) + ": " + message; }
  };
  using Completion = std::function<void(std::optional<FormError> error)>;

  virtual ~ConsentSdk() = default;

  void update(const RequestParameters& parameters, Completion onConsentInfoUpdated);
  /// Shows the consent form if the last update found one required; completes at once,
  /// without a form, when none is.
  void loadAndShowConsentFormIfRequired(Completion onFormDismissed);
  bool canRequestAds();

  /// The process-wide SDK: the desktop stand-in unless another one was installed.
  static ConsentSdk& current();
  /// Installs `sdk` (null restores the desktop stand-in).
  static void setCurrent(std::unique_ptr<ConsentSdk> sdk);

 protected:
  virtual void onUpdate(const RequestParameters& parameters, Completion completion) = 0;
  virtual void onLoadAndShowConsentFormIfRequired(Completion completion) = 0;
  virtual bool onCanRequestAds() = 0;
};

}  // namespace engine
