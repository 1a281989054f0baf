/*
 * Checks that the libzip function table is one shared object and that calls through it reach a
 * working libzip.
 */
#include "questions/ZipLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ZipLibraryTest, TheLoadedFunctionsAreLibzipsOwn) {
  const ZipLibrary::Functions& zip = ZipLibrary::api();
  EXPECT_EQ(&ZipLibrary::api(), &zip) << "loaded once, then kept";
  // Bytes that are no archive are refused with libzip's own reason.
  static const char notAnArchive[] = "this is not an archive at all";
  zip_error_t error;
  zip.error_init(&error);
  zip_source_t* source = zip.source_buffer_create(notAnArchive, sizeof notAnArchive, 0, &error);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(zip.open_from_source(source, ZIP_RDONLY, &error), nullptr);
  EXPECT_EQ(std::string(zip.error_strerror(&error)), "Not a zip archive");
  // A failed open leaves the source with the caller, so it is freed here; the error goes last,
  // after its text was read.
  zip.source_free(source);
  zip.error_fini(&error);
}

}  // namespace
