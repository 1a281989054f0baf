/*
 * Opens a shared library from a list of candidate names and looks up functions in it, using zlib
 * as the library that has to be present.
 */
#include "platform/base/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(SharedLibraryTest, OpensTheFirstNameThatIsThereAndFindsItsFunctions) {
  engine::SharedLibrary library;
  ASSERT_TRUE(library.open({"libkrasp-no-such-library.so.9", "libz.so.1"})) << library.error();
  using Version = const char* (*)();
  Version version = nullptr;
  ASSERT_TRUE(library.find("zlibVersion", version));
  EXPECT_GT(std::strlen(version()), 0u);
  // Starts out non-null, so the check below proves that a failed find() clears the pointer.
  Version missing = reinterpret_cast<Version>(1);
  EXPECT_FALSE(library.find("krasp_no_such_function", missing));
  EXPECT_EQ(missing, nullptr);
}

TEST(SharedLibraryTest, NoNameThereIsAnErrorThatSaysWhy) {
  engine::SharedLibrary library;
  EXPECT_FALSE(library.open({"libkrasp-no-such-library.so.9", "libkrasp-no-such-library.so"}));
  // The shorter name is also the beginning of the longer one, so an error naming either of them
  // passes.
  EXPECT_NE(library.error().find("libkrasp-no-such-library.so"), std::string::npos) << library.error();
  using Version = const char* (*)();
  Version version = nullptr;
  EXPECT_FALSE(library.find("zlibVersion", version)) << "nothing is found in a library that did not open";
}

}  // namespace
