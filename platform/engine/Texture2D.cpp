#include "platform/engine/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>
#include <string>

#include "platform/base/Debug.h"

namespace engine {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

std::uint64_t nextId() {
  static std::atomic<std::uint64_t> counter{1};
  return counter++;
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

unsigned bigEndian16(const std::uint8_t* p) { return (unsigned{p[0]} << 8) | p[1]; }

bool isPng(const std::uint8_t* bytes, std::size_t size) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return size >= 24 && std::memcmp(bytes, kSignature, 8) == 0 && std::memcmp(bytes + 12, "IHDR", 4) == 0;
}

bool isJpeg(const std::uint8_t* bytes, std::size_t size) {
  return size >= 4 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
}

/// The size a JPEG file's frame header declares: the segments are walked, not decoded.
bool jpegSize(const std::uint8_t* bytes, std::size_t size, unsigned& width, unsigned& height) {
  std::size_t at = 2;
  while (at + 4 <= size) {
    if (bytes[at] != 0xff) return false;
    const std::uint8_t marker = bytes[at + 1];
    if (marker == 0xff) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {  // markers without a length
      at += 2;
      continue;
    }
    const std::size_t length = bigEndian16(bytes + at + 2);
    const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (frame) {
      if (at + 9 > size || length < 7) return false;
      height = bigEndian16(bytes + at + 5);
      width = bigEndian16(bytes + at + 7);
      return true;
    }
    if (length < 2) return false;
    at += 2 + length;
  }
  return false;
}

/// SDL write-only stream into a byte vector.
struct VectorStream {
  static size_t write(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(stream->hidden.unknown.data1);
    const auto* from = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), from, from + size * count);
    return count;
  }
  static Sint64 size(SDL_RWops* stream) {
    return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(stream->hidden.unknown.data1)->size());
  }
  static Sint64 seek(SDL_RWops* stream, Sint64 offset, int whence) {
    // Only telling the position is supported; the encoder writes straight through.
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return size(stream);
    return -1;
  }
  static size_t read(SDL_RWops*, void*, size_t, size_t) { return 0; }
  static int close(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
  }
};

}  // namespace

Texture2D::Texture2D(int width, int height) : width_(width), height_(height), id_(nextId()) {}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return nullptr;
  return std::shared_ptr<Texture2D>(new Texture2D(width, height));
}

const std::vector<std::uint8_t>& Texture2D::pixels() const {
  // A texture made for a header's size may be replaced by the decoded picture before it is
  // ever drawn; its transparent pixels are only made when they are asked for.
  const std::size_t bytes = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
  if (pixels_.size() != bytes) pixels_.assign(bytes, 0);
  return pixels_;
}

bool Texture2D::LoadImage(const std::uint8_t* bytes, std::size_t size) {
  if (!bytes) return false;
  unsigned declaredWidth = 0, declaredHeight = 0;
  const char* type = nullptr;
  if (isPng(bytes, size)) {
    type = "PNG";
    const std::uint32_t w = bigEndian32(bytes + 16), h = bigEndian32(bytes + 20);
    if (w > static_cast<std::uint32_t>(kMaxSide) || h > static_cast<std::uint32_t>(kMaxSide)) return false;
    declaredWidth = w;
    declaredHeight = h;
  } else if (isJpeg(bytes, size)) {
    type = "JPG";
    if (!jpegSize(bytes, size, declaredWidth, declaredHeight)) return false;
  } else {
    return false;
  }
  if (declaredWidth < 1 || declaredHeight < 1 || declaredWidth > static_cast<unsigned>(kMaxSide) ||
      declaredHeight > static_cast<unsigned>(kMaxSide)) {
    return false;
  }
  SDL_RWops* source = SDL_RWFromConstMem(bytes, static_cast<int>(std::min<std::size_t>(size, INT32_MAX)));
  if (!source) return false;
  SurfacePtr decoded(IMG_LoadTyped_RW(source, 1, type), SDL_FreeSurface);
  if (!decoded) return false;
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
  if (!rgba || rgba->w < 1 || rgba->h < 1 || rgba->w > kMaxSide || rgba->h > kMaxSide) return false;

  const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
  std::vector<std::uint8_t> copy(row * static_cast<std::size_t>(rgba->h));
  if (SDL_LockSurface(rgba.get()) != 0) return false;
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(copy.data() + row * static_cast<std::size_t>(y),
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch, row);
  }
  SDL_UnlockSurface(rgba.get());
  width_ = rgba->w;
  height_ = rgba->h;
  pixels_ = std::move(copy);
  ++revision_;
  return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
  const auto& data = pixels();
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(data.data()), width_, height_, 32,
                                                        width_ * 4, SDL_PIXELFORMAT_RGBA32),
                     SDL_FreeSurface);
  if (!surface) {
    Debug::LogError(std::string("Cannot encode a picture: ") + SDL_GetError());
    return {};
  }
  std::vector<std::uint8_t> out;
  SDL_RWops* stream = SDL_AllocRW();
  if (!stream) return {};
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->size = VectorStream::size;
  stream->seek = VectorStream::seek;
  stream->read = VectorStream::read;
  stream->write = VectorStream::write;
  stream->close = VectorStream::close;
  stream->hidden.unknown.data1 = &out;
  if (IMG_SavePNG_RW(surface.get(), stream, 1) != 0) {
    Debug::LogError(std::string("Cannot encode a picture as PNG: ") + IMG_GetError());
    return {};
  }
  return out;
}

}  // namespace engine
