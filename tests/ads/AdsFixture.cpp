/*
 * Scans the recorded debug entries in order and stops at the first exact match.
 */
#include "tests/ads/AdsFixture.h"

#include "platform/base/Debug.h"

bool AdsFixture::logged(const std::string& text) {
  for (const auto& entry : engine::Debug::entries()) {
    if (entry.text == text) return true;
  }
  return false;
}
