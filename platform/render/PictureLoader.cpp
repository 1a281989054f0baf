#include "platform/render/PictureLoader.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <string>

namespace engine {
namespace {

std::atomic<std::uint64_t> rasterised{0};

SurfacePtr rasterise(const std::filesystem::path& file, int width, int height) {
  SDL_RWops* source = SDL_RWFromFile(file.c_str(), "rb");
  if (!source) return {nullptr, SDL_FreeSurface};
  rasterised.fetch_add(1, std::memory_order_relaxed);
  SurfacePtr surface(IMG_LoadSizedSVG_RW(source, width, height), SDL_FreeSurface);
  SDL_RWclose(source);
  return surface;
}

}  // namespace

std::uint64_t PictureLoader::rasterisations() { return rasterised.load(std::memory_order_relaxed); }

bool PictureLoader::isVector(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".svg";
}

bool PictureLoader::naturalSize(const std::filesystem::path& file, int& width, int& height) {
  SurfacePtr surface = isVector(file) ? rasterise(file, 0, 0) : SurfacePtr(IMG_Load(file.c_str()), SDL_FreeSurface);
  if (!surface || surface->w <= 0 || surface->h <= 0) return false;
  width = surface->w;
  height = surface->h;
  return true;
}

SurfacePtr PictureLoader::load(const std::filesystem::path& file, int width, int height) {
  if (!isVector(file)) return {IMG_Load(file.c_str()), SDL_FreeSurface};
  SurfacePtr fitted = rasterise(file, std::max(width, 0), std::max(height, 0));
  if (!fitted || width <= 0 || height <= 0) return fitted;
  // SDL_image fits the picture inside the size asked, keeping its aspect. When it falls short
  // on one axis, rasterise again by that axis so stretching afterwards only ever shrinks.
  if (fitted->h < height - 1) return rasterise(file, 0, height);
  if (fitted->w < width - 1) return rasterise(file, width, 0);
  return fitted;
}

}  // namespace engine
