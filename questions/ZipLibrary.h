#pragma once

#include <zip.h>

/// libzip, loaded with the first archive read or written rather than with the program: a
/// pack is unpacked at its first draw, long after the first frame, and the library would
/// cost every start its loading. The functions are libzip's own, under their names without
/// "zip_".
class ZipLibrary {
 public:
  struct Functions {
    decltype(&::zip_open) open = nullptr;
    decltype(&::zip_open_from_source) open_from_source = nullptr;
    decltype(&::zip_close) close = nullptr;
    decltype(&::zip_discard) discard = nullptr;
    decltype(&::zip_strerror) strerror = nullptr;
    decltype(&::zip_error_init) error_init = nullptr;
    decltype(&::zip_error_init_with_code) error_init_with_code = nullptr;
    decltype(&::zip_error_fini) error_fini = nullptr;
    decltype(&::zip_error_strerror) error_strerror = nullptr;
    decltype(&::zip_source_buffer) source_buffer = nullptr;
    decltype(&::zip_source_buffer_create) source_buffer_create = nullptr;
    decltype(&::zip_source_free) source_free = nullptr;
    decltype(&::zip_get_num_entries) get_num_entries = nullptr;
    decltype(&::zip_stat_init) stat_init = nullptr;
    decltype(&::zip_stat_index) stat_index = nullptr;
    decltype(&::zip_fopen_index) fopen_index = nullptr;
    decltype(&::zip_fread) fread = nullptr;
    decltype(&::zip_fclose) fclose = nullptr;
    decltype(&::zip_file_strerror) file_strerror = nullptr;
    decltype(&::zip_file_add) file_add = nullptr;
  };

  /// The library's functions, loaded on the first call (from any thread); throws
  /// std::runtime_error when the library or one of them is not there.
  static const Functions& api();
};
