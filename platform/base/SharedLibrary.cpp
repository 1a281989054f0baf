/*
 * Tries dlopen on each name in turn, binding every symbol at once so that a library with
 * unresolved ones fails here, not mid-game.
 */
#include "platform/base/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

bool SharedLibrary::open(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if ((handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL))) return true;
  }
  // dlerror gives the reason for the last name tried.
  const char* why = dlerror();
  error_ = why ? why : "not found";
  return false;
}

void* SharedLibrary::address(const char* symbol) const { return handle_ ? dlsym(handle_, symbol) : nullptr; }

}  // namespace engine
