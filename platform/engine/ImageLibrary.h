#pragma once

#include <SDL.h>

namespace engine {

/// SDL_image, loaded with the first picture decoded, rasterised or encoded rather than with
/// the program: a start whose pictures are all in the raster cache decodes none, and the
/// library with its codecs' libraries would cost every start its loading. The functions are
/// SDL_image's own, under their names without "IMG_", and fail as they do (a null surface or
/// -1, with the SDL error set) when the library is not there; a source they are told to free
/// is freed either way.
class ImageLibrary {
 public:
  static SDL_Surface* Load(const char* file);
  static SDL_Surface* LoadTyped_RW(SDL_RWops* source, int freeSource, const char* type);
  static SDL_Surface* LoadSizedSVG_RW(SDL_RWops* source, int width, int height);
  static int SavePNG_RW(SDL_Surface* surface, SDL_RWops* destination, int freeDestination);
};

}  // namespace engine
