/*
 * Checks with ldd that the game does not link libcurl at start, then loads the library on request
 * and tries its functions on one easy handle. No transfer is performed.
 */
#include "platform/net/CurlLibrary.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/Shell.h"

namespace {

TEST(CurlLibraryTest, TheGameStartsWithoutLibcurlAndLoadsItWhenAsked) {
  // libcurl and the libraries it brings would cost every start before its first frame.
  const shell::Result linked = shell::run("ldd " + shell::quoted(KRASP_BINARY_DIR "/krasp"));
  ASSERT_EQ(linked.status, 0);
  EXPECT_NE(linked.output.find("libSDL2-2.0.so"), std::string::npos) << "the game's own libraries are listed";
  EXPECT_EQ(linked.output.find("libcurl"), std::string::npos) << linked.output;

  ASSERT_TRUE(engine::CurlLibrary::load()) << engine::CurlLibrary::error();
  EXPECT_TRUE(engine::CurlLibrary::load()) << "loaded once, then kept";
  CURL* easy = engine::CurlLibrary::easy_init();
  ASSERT_NE(easy, nullptr);
  EXPECT_EQ(engine::CurlLibrary::easy_setopt(easy, CURLOPT_URL, "http://127.0.0.1:9/"), CURLE_OK);
  // The option takes a long through a variable argument list, where nothing converts the value,
  // hence the L suffix. The handle came from easy_init and must go back through easy_cleanup.
  EXPECT_EQ(engine::CurlLibrary::easy_setopt(easy, CURLOPT_TIMEOUT_MS, 10L), CURLE_OK);
  EXPECT_STREQ(engine::CurlLibrary::easy_strerror(CURLE_OK), "No error");
  engine::CurlLibrary::easy_cleanup(easy);
}

}  // namespace
