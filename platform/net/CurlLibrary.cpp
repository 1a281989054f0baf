#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

namespace engine {
namespace {

/// The library's name on Debian and most Linux systems (its OpenSSL build), then the
/// development link.
constexpr const char* kLibraries[] = {"libcurl.so.4", "libcurl.so"};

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

template <typename F>
bool find(void* library, const char* name, F& into) {
  into = reinterpret_cast<F>(dlsym(library, name));
  return into != nullptr;
}

}  // namespace

bool CurlLibrary::load() {
  Loaded& l = loaded();
  if (l.tried) return l.ready;
  l.tried = true;
  void* library = nullptr;
  for (const char* name : kLibraries) {
    if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
  }
  if (!library) {
    const char* why = dlerror();
    l.error = std::string("the web library cannot be loaded: ") + (why ? why : "not found");
    return false;
  }
  Functions& f = l.f;
  const bool complete =
      find(library, "curl_global_init", f.globalInit) && find(library, "curl_multi_init", f.multiInit) &&
      find(library, "curl_multi_add_handle", f.multiAddHandle) &&
      find(library, "curl_multi_remove_handle", f.multiRemoveHandle) &&
      find(library, "curl_multi_perform", f.multiPerform) && find(library, "curl_multi_info_read", f.multiInfoRead) &&
      find(library, "curl_easy_init", f.easyInit) && find(library, "curl_easy_cleanup", f.easyCleanup) &&
      find(library, "curl_easy_strerror", f.easyStrerror) && find(library, "curl_easy_setopt", f.easySetopt) &&
      find(library, "curl_easy_getinfo", f.easyGetinfo);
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
