#include "platform/engine/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/base/Debug.h"

namespace engine {
namespace {

Texture2D::ScreenReader& screenReader() {
  static Texture2D::ScreenReader reader;
  return reader;
}

/// An SDL stream that appends what is written to a string.
SDL_RWops* appendingStream(std::string& out) {
  SDL_RWops* stream = SDL_AllocRW();
  if (!stream) return nullptr;
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->hidden.unknown.data1 = &out;
  stream->size = [](SDL_RWops* self) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
  };
  stream->seek = [](SDL_RWops* self, Sint64, int) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
  };
  stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  stream->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
  };
  stream->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return stream;
}

}  // namespace

Texture2D::Texture2D(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3, 0) {}

bool Texture2D::ReadPixels() {
  if (!screenReader()) return false;
  std::optional<Texture2D> screen = screenReader()();
  if (!screen) return false;
  // Both pictures are stored from the top; the rectangle starts at the bottom-left corner.
  const int rows = std::min(height_, screen->height_);
  const int columns = std::min(width_, screen->width_);
  for (int row = 0; row < rows; ++row) {
    const std::size_t from = (static_cast<std::size_t>(screen->height_ - 1 - row) * screen->width_) * 3;
    const std::size_t to = (static_cast<std::size_t>(height_ - 1 - row) * width_) * 3;
    std::memcpy(pixels_.data() + to, screen->pixels_.data() + from, static_cast<std::size_t>(columns) * 3);
  }
  return true;
}

std::optional<std::string> Texture2D::EncodeToPNG() const {
  if (width_ == 0 || height_ == 0) return std::nullopt;
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels_.data()), width_, height_, 24, width_ * 3,
                                         SDL_PIXELFORMAT_RGB24),
      SDL_FreeSurface);
  if (!surface) {
    Debug::LogError(std::string("Cannot encode the picture: ") + SDL_GetError());
    return std::nullopt;
  }
  std::string png;
  SDL_RWops* stream = appendingStream(png);
  if (!stream || IMG_SavePNG_RW(surface.get(), stream, 1) != 0) {
    Debug::LogError(std::string("Cannot encode the picture: ") + IMG_GetError());
    return std::nullopt;
  }
  return png;
}

void Texture2D::setScreenReader(ScreenReader reader) { screenReader() = std::move(reader); }

}  // namespace engine
