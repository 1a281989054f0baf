/*
 * Checks that repeated calls return the same espeak-ng function table and that one of its
 * functions can really be called, without starting the synthesiser.
 */
#include "platform/media/EspeakLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(EspeakLibraryTest, TheLoadedFunctionsAreEspeakNgsOwn) {
  const engine::EspeakLibrary::Functions& espeak = engine::EspeakLibrary::api();
  EXPECT_EQ(&engine::EspeakLibrary::api(), &espeak) << "loaded once, then kept";
  // A status message needs no started synthesiser.
  char message[256] = {};
  espeak.ng_GetStatusCodeMessage(ENS_VOICE_NOT_FOUND, message, sizeof message);
  EXPECT_GT(std::strlen(message), 0u);
}

}  // namespace
