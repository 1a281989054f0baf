/*
 * Wraps the consent calls so that the outbox sees both the call and its outcome, while the
 * installed implementation does the work through the virtual hooks. Completions are wrapped before
 * they are handed down, so an implementation need not record them itself. One static pointer holds
 * the process-wide instance.
 */
#include "platform/sdk/ConsentSdk.h"

#include <utility>

#include "platform/base/Outbox.h"
#include "platform/sdk/DesktopConsentSdk.h"

namespace engine {
namespace {

std::unique_ptr<ConsentSdk>& installed() {
  static std::unique_ptr<ConsentSdk> sdk;
  return sdk;
}

/// `completion` with its call recorded as `name`.
ConsentSdk::Completion recorded(const std::string& name, ConsentSdk::Completion completion) {
  return [name, completion = std::move(completion)](std::optional<ConsentSdk::FormError> error) {
    Outbox::record("Consent." + name, {error ? error->toString() : "ok"});
    // The record above reads the error, so it is moved out only afterwards; an empty completion is
    // allowed and is still recorded.
    if (completion) completion(std::move(error));
  };
}

}  // namespace

void ConsentSdk::update(const RequestParameters& parameters, Completion onConsentInfoUpdated) {
  Outbox::record("Consent.update",
                 {parameters.tagForUnderAgeOfConsent ? "tagForUnderAgeOfConsent=true" : "tagForUnderAgeOfConsent=false"});
  onUpdate(parameters, recorded("updated", std::move(onConsentInfoUpdated)));
}

void ConsentSdk::loadAndShowConsentFormIfRequired(Completion onFormDismissed) {
  Outbox::record("Consent.loadAndShowConsentFormIfRequired");
  onLoadAndShowConsentFormIfRequired(recorded("formDismissed", std::move(onFormDismissed)));
}

bool ConsentSdk::canRequestAds() {
  const bool can = onCanRequestAds();
  Outbox::record("Consent.canRequestAds", {can ? "true" : "false"});
  return can;
}

ConsentSdk& ConsentSdk::current() {
  // Built on first use, and again on the first use after a null was installed.
  auto& sdk = installed();
  if (!sdk) sdk = std::make_unique<DesktopConsentSdk>();
  return *sdk;
}

// The previous SDK is destroyed here, so references obtained from current() before this call
// dangle.
void ConsentSdk::setCurrent(std::unique_ptr<ConsentSdk> sdk) { installed() = std::move(sdk); }

}  // namespace engine
