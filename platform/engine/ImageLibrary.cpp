#include "platform/engine/ImageLibrary.h"

#include <SDL_image.h>

#include "platform/base/SharedLibrary.h"

namespace engine {
namespace {

struct Functions {
  decltype(&::IMG_Load) load = nullptr;
  decltype(&::IMG_LoadTyped_RW) loadTypedRw = nullptr;
  decltype(&::IMG_LoadSizedSVG_RW) loadSizedSvgRw = nullptr;
  decltype(&::IMG_SavePNG_RW) savePngRw = nullptr;
};

/// The functions, loaded on the first call from any thread; null (with the SDL error set)
/// when the library is not there.
const Functions* functions() {
  // Kept loaded until the process ends, as the picture worker may use it to the last; the
  // name on Debian and most Linux systems, then the development link.
  static SharedLibrary library;
  static const auto table = loadTable<Functions>(
      library, {"libSDL2_image-2.0.so.0", "libSDL2_image.so"}, "picture", [](const SharedLibrary& l, Functions& f) {
        return l.find("IMG_Load", f.load) && l.find("IMG_LoadTyped_RW", f.loadTypedRw) &&
               l.find("IMG_LoadSizedSVG_RW", f.loadSizedSvgRw) && l.find("IMG_SavePNG_RW", f.savePngRw);
      });
  if (table.error.empty()) return &table.functions;
  SDL_SetError("%s", table.error.c_str());
  return nullptr;
}

}  // namespace

SDL_Surface* ImageLibrary::Load(const char* file) {
  const Functions* f = functions();
  return f ? f->load(file) : nullptr;
}

SDL_Surface* ImageLibrary::LoadTyped_RW(SDL_RWops* source, int freeSource, const char* type) {
  if (const Functions* f = functions()) return f->loadTypedRw(source, freeSource, type);
  if (freeSource && source) SDL_RWclose(source);
  return nullptr;
}

SDL_Surface* ImageLibrary::LoadSizedSVG_RW(SDL_RWops* source, int width, int height) {
  const Functions* f = functions();
  return f ? f->loadSizedSvgRw(source, width, height) : nullptr;
}

int ImageLibrary::SavePNG_RW(SDL_Surface* surface, SDL_RWops* destination, int freeDestination) {
  if (const Functions* f = functions()) return f->savePngRw(surface, destination, freeDestination);
  if (freeDestination && destination) SDL_RWclose(destination);
  return -1;
}

}  // namespace engine
