/*
 * Keeps the consent answer in the key-value store, where any value other than 1 counts as not
 * accepted.
 */
#include "ads/Admob.h"

#include "platform/device/KeyValueStore.h"

using engine::KeyValueStore;

void Admob::setIsConsentForm(int IsConsentForm) { KeyValueStore::SetInt(IS_CONSENT_FORM, IsConsentForm); }

bool Admob::isConsentFormAccepted() { return KeyValueStore::GetInt(IS_CONSENT_FORM, 0) == 1; }
