/*
 * Sends libcurl calls through function pointers looked up at run time, so the program starts
 * without the library. `load` finds the functions, runs libcurl's global start-up and only then
 * publishes the table in one shared `Loaded` record. The forwarders read that record unchecked, so
 * they need a `load` that returned true.
 */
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

// `f` is set exactly when `ready` is true; `error` stays empty until a load fails.
struct Loaded {
  bool tried = false;
  bool ready = false;
  std::string error;
  const Functions* f = nullptr;
};

Loaded& loaded() {
  static Loaded library;
  return library;
}

}  // namespace

bool CurlLibrary::load() {
  Loaded& l = loaded();
  if (l.tried) return l.ready;
  // Marked before the work, so the first outcome is final: after a failure each later call returns
  // false at once and `error` keeps its reason.
  l.tried = true;
  // Kept loaded until the process ends, as curl_global_cleanup is never called either; the
  // OpenSSL build's name on Debian and most Linux systems, then the development link.
  static SharedLibrary library;
  static const auto table =
      loadTable<Functions>(library, {"libcurl.so.4", "libcurl.so"}, "web", [](const SharedLibrary& lib, Functions& f) {
        return lib.find("curl_global_init", f.globalInit) && lib.find("curl_multi_init", f.multiInit) &&
               lib.find("curl_multi_add_handle", f.multiAddHandle) &&
               lib.find("curl_multi_remove_handle", f.multiRemoveHandle) &&
               lib.find("curl_multi_perform", f.multiPerform) && lib.find("curl_multi_info_read", f.multiInfoRead) &&
               lib.find("curl_easy_init", f.easyInit) && lib.find("curl_easy_cleanup", f.easyCleanup) &&
               lib.find("curl_easy_strerror", f.easyStrerror) && lib.find("curl_easy_setopt", f.easySetopt) &&
               lib.find("curl_easy_getinfo", f.easyGetinfo);
      });
  if (!table.error.empty()) {
    l.error = table.error;
    return false;
  }
  // Must succeed before the other libcurl functions are used; standing behind `tried`, it is run
  // at most once by `load`.
  if (table.functions.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    l.error = "the web library cannot be started";
    return false;
  }
  // The table is a static local, so this pointer stays valid after `load` returns.
  l.f = &table.functions;
  l.ready = true;
  return true;
}

const std::string& CurlLibrary::error() { return loaded().error; }

CURLM* CurlLibrary::multi_init() { return loaded().f->multiInit(); }
CURLMcode CurlLibrary::multi_add_handle(CURLM* multi, CURL* easy) { return loaded().f->multiAddHandle(multi, easy); }
CURLMcode CurlLibrary::multi_remove_handle(CURLM* multi, CURL* easy) {
  return loaded().f->multiRemoveHandle(multi, easy);
}
CURLMcode CurlLibrary::multi_perform(CURLM* multi, int* running) { return loaded().f->multiPerform(multi, running); }
CURLMsg* CurlLibrary::multi_info_read(CURLM* multi, int* left) { return loaded().f->multiInfoRead(multi, left); }
CURL* CurlLibrary::easy_init() { return loaded().f->easyInit(); }
void CurlLibrary::easy_cleanup(CURL* easy) { loaded().f->easyCleanup(easy); }
const char* CurlLibrary::easy_strerror(CURLcode code) { return loaded().f->easyStrerror(code); }
// A variadic call cannot be forwarded through another `...`, so the raw pointer goes to the
// `easy_setopt` template, which calls it with the exact argument type: 30L gives T = long and
// travels as a long.
CurlLibrary::Setopt CurlLibrary::setopt() { return loaded().f->easySetopt; }
CurlLibrary::Getinfo CurlLibrary::getinfo() { return loaded().f->easyGetinfo; }

}  // namespace engine
