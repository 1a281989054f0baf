/*
 * Runs the consent steps as a chain of callbacks. Start requests an update, its completion
 * requests the form, and the form's completion stores the flag and starts the ads. An error at
 * either completion is logged and ends the chain there, so no ads are started from it.
 */
#include "ads/UmpManager2.h"

#include "ads/Admob.h"
#include "ads/AdmobSmall.h"
#include "ads/FullBanner.h"
#include "platform/base/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/MetaData.h"
#include "platform/sdk/NuboAds.h"

using engine::ConsentSdk;
using engine::Debug;

namespace {

/// The first active component of kind T in the loaded scenes, leaving out objects on their
/// way out (a duplicate that removes itself).
template <class T>
T* firstActive() {
  T* found = nullptr;
  engine::Engine::forEachActiveComponent([&found](engine::Component& component) {
    // The walk is not stopped at a hit; the remaining calls just return here, which keeps the
    // first match.
    if (found) return;
    if (auto* wanted = dynamic_cast<T*>(&component); wanted && !wanted->gameObject().isDestroyRequested()) {
      found = wanted;
    }
  });
  return found;
}

void onFormDismissed(std::optional<ConsentSdk::FormError> formError) {
  if (formError) {
    Debug::LogError(formError->toString());
    return;
  }
  if (!ConsentSdk::current().canRequestAds()) return;
  // The flag must be stored before the calls below, because LoadAds and startUp both read it and
  // would load nothing without it. The second network likewise gets its consent metadata before
  // either of them uses it.
  Admob::setIsConsentForm(1);
  UmpManager2::acceptConcentFormNubo();
  // A scene may lack either component, so each is looked up and started on its own.
  if (FullBanner* interstitials = firstActive<FullBanner>()) interstitials->LoadAds();
  if (AdmobSmall* banner = firstActive<AdmobSmall>()) banner->startUp();
}

}  // namespace

void UmpManager2::Start() {
  ConsentSdk::RequestParameters parameters;
  parameters.tagForUnderAgeOfConsent = false;
  ConsentSdk::current().update(parameters, &UmpManager2::OnConsentInfoUpdated);
}

void UmpManager2::OnConsentInfoUpdated(std::optional<ConsentSdk::FormError> consentError) {
  if (consentError) {
    Debug::LogError(consentError->toString());
    return;
  }
  ConsentSdk::current().loadAndShowConsentFormIfRequired(&onFormDismissed);
}

void UmpManager2::acceptConcentFormNubo() {
  engine::MetaData gdprMetaData("gdpr");
  gdprMetaData.Set("consent", "true");
  engine::NuboAds::current().setMetaData(gdprMetaData);
}
