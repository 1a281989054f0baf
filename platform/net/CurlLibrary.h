#pragma once

#include <curl/curl.h>

#include <string>
#include <type_traits>

namespace engine {

/// libcurl, loaded with the first web transfer rather than with the program: the library
/// and the ones it brings (TLS, Kerberos, LDAP, SSH, HTTP/2, IDN: some twenty) would cost
/// every start milliseconds and megabytes before its first frame. The functions are
/// libcurl's own, under their names without "curl_"; they may be called once `load` has
/// succeeded (which also runs `curl_global_init`).
class CurlLibrary {
 public:
  /// Loads the library once; false (with the reason in `error()`) when it is not there.
  static bool load();
  static const std::string& error();

  static CURLM* multi_init();
  static CURLMcode multi_add_handle(CURLM* multi, CURL* easy);
  static CURLMcode multi_remove_handle(CURLM* multi, CURL* easy);
  static CURLMcode multi_perform(CURLM* multi, int* running);
  static CURLMsg* multi_info_read(CURLM* multi, int* left);
  static CURL* easy_init();
  static void easy_cleanup(CURL* easy);
  static const char* easy_strerror(CURLcode code);
  /// curl_easy_setopt and curl_easy_getinfo, whose last argument goes through as given:
  /// a long, a curl_off_t or a pointer, as the option wants (an int would be read wrong).
  template <typename T>
  static CURLcode easy_setopt(CURL* easy, CURLoption option, T value) {
    static_assert(!std::is_same_v<T, int> && !std::is_same_v<T, bool>, "options take a long");
    return setopt()(easy, option, value);
  }
  template <typename T>
  static CURLcode easy_getinfo(CURL* easy, CURLINFO info, T* value) {
    return getinfo()(easy, info, value);
  }

 private:
  using Setopt = CURLcode (*)(CURL*, CURLoption, ...);
  using Getinfo = CURLcode (*)(CURL*, CURLINFO, ...);
  static Setopt setopt();
  static Getinfo getinfo();
};

}  // namespace engine
