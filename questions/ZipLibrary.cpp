/*
 * Fills the table of libzip functions that the archive code calls through. The library handle and
 * the table are function statics, so the loading happens inside the first successful call and
 * later calls share the result.
 */
#include "questions/ZipLibrary.h"

#include "platform/base/SharedLibrary.h"

const ZipLibrary::Functions& ZipLibrary::api() {
  // Kept loaded until the process ends; the name on Debian (libzip 1.7 and later), then the
  // development link.
  static engine::SharedLibrary library;
  // Declared after the library because its pointers lead into it. The names are given in order of
  // preference.
  static const auto table = engine::loadTable<Functions>(
      library, {"libzip.so.4", "libzip.so"}, "archive", [](const engine::SharedLibrary& l, Functions& f) {
        // The chain stops at the first symbol that is missing and yields false, so a table with
        // gaps does not count as complete. A function added to Functions needs its lookup here
        // too, or its pointer stays null.
        return l.find("zip_open", f.open) && l.find("zip_open_from_source", f.open_from_source) &&
               l.find("zip_close", f.close) && l.find("zip_discard", f.discard) && l.find("zip_strerror", f.strerror) &&
               l.find("zip_error_init", f.error_init) && l.find("zip_error_init_with_code", f.error_init_with_code) &&
               l.find("zip_error_fini", f.error_fini) && l.find("zip_error_strerror", f.error_strerror) &&
               l.find("zip_source_buffer", f.source_buffer) &&
               l.find("zip_source_buffer_create", f.source_buffer_create) && l.find("zip_source_free", f.source_free) &&
               l.find("zip_get_num_entries", f.get_num_entries) && l.find("zip_stat_init", f.stat_init) &&
               l.find("zip_stat_index", f.stat_index) && l.find("zip_fopen_index", f.fopen_index) &&
               l.find("zip_fread", f.fread) && l.find("zip_fclose", f.fclose) &&
               l.find("zip_file_strerror", f.file_strerror) && l.find("zip_file_add", f.file_add);
      });
  return table.get();
}
