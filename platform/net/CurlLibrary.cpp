#include "platform/net/CurlLibrary.h"

#include "platform/base/SharedLibrary.h"

namespace engine {
namespace {

struct Functions {
  decltype(&::curl_global_init) globalInit = nullptr;
  decltype(&::curl_multi_init) multiInit = nullptr;
  decltype(&::curl_multi_add_handle) multiAddHandle = nullptr;
  decltype(&::curl_multi_remove_handle) multiRemoveHandle = nullptr;
  decltype(&::curl_multi_perform) multiPerform = nullptr;
  decltype(&::curl_multi_info_read) multiInfoRead = nullptr;
  decltype(&::curl_easy_init) easyInit = nullptr;
  decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&::curl_easy_strerror) easyStrerror = nullptr;
  decltype(&::curl_easy_setopt) easySetopt = nullptr;
  decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
};

struct Loaded {
  bool tried = false;
  bool ready = false;
  std::string error;
  Functions f;
};

Loaded& loaded() {
  static Loaded library;
  return library;
}

}  // namespace

bool CurlLibrary::load() {
  Loaded& l = loaded();
  if (l.tried) return l.ready;
  l.tried = true;
  static SharedLibrary library;
  // The OpenSSL build's name on Debian and most Linux systems, then the development link.
  if (!library.open({"libcurl.so.4", "libcurl.so"})) {
    l.error = "the web library cannot be loaded: " + library.error();
    return false;
  }
  Functions& f = l.f;
  const bool complete =
      library.find("curl_global_init", f.globalInit) && library.find("curl_multi_init", f.multiInit) &&
      library.find("curl_multi_add_handle", f.multiAddHandle) &&
      library.find("curl_multi_remove_handle", f.multiRemoveHandle) &&
      library.find("curl_multi_perform", f.multiPerform) && library.find("curl_multi_info_read", f.multiInfoRead) &&
      library.find("curl_easy_init", f.easyInit) && library.find("curl_easy_cleanup", f.easyCleanup) &&
      library.find("curl_easy_strerror", f.easyStrerror) && library.find("curl_easy_setopt", f.easySetopt) &&
      library.find("curl_easy_getinfo", f.easyGetinfo);
  if (!complete || f.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    l.error = "the web library cannot be started";
    return false;
  }
  // Kept loaded until the process ends, as curl_global_cleanup is never called either.
  l.ready = true;
  return true;
}

const std::string& CurlLibrary::error() { return loaded().error; }

CURLM* CurlLibrary::multi_init() { return loaded().f.multiInit(); }
CURLMcode CurlLibrary::multi_add_handle(CURLM* multi, CURL* easy) { return loaded().f.multiAddHandle(multi, easy); }
CURLMcode CurlLibrary::multi_remove_handle(CURLM* multi, CURL* easy) {
  return loaded().f.multiRemoveHandle(multi, easy);
}
CURLMcode CurlLibrary::multi_perform(CURLM* multi, int* running) { return loaded().f.multiPerform(multi, running); }
CURLMsg* CurlLibrary::multi_info_read(CURLM* multi, int* left) { return loaded().f.multiInfoRead(multi, left); }
CURL* CurlLibrary::easy_init() { return loaded().f.easyInit(); }
void CurlLibrary::easy_cleanup(CURL* easy) { loaded().f.easyCleanup(easy); }
const char* CurlLibrary::easy_strerror(CURLcode code) { return loaded().f.easyStrerror(code); }
CurlLibrary::Setopt CurlLibrary::setopt() { return loaded().f.easySetopt; }
CurlLibrary::Getinfo CurlLibrary::getinfo() { return loaded().f.easyGetinfo; }

}  // namespace engine
