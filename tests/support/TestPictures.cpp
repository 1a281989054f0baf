/*
 * Builds small pictures in memory and returns them as encoded file bytes. png() and jpeg() paint a
 * two-coloured surface with halves() and pass it to encoded() with the matching SDL_image writer.
 * pngHeaderOnly() writes its bytes by hand, so it can claim huge dimensions without allocating any
 * pixels.
 */
#include "tests/support/TestPictures.h"

#include <SDL_image.h>

#include <memory>
#include <stdexcept>

namespace testpictures {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr halves(int width, int height, SDL_Color left, SDL_Color right) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  if (!surface) throw std::runtime_error(SDL_GetError());
  // The right half takes the odd column: a width of 5 splits into 2 and 3.
  SDL_Rect leftHalf{0, 0, width / 2, height}, rightHalf{width / 2, 0, width - width / 2, height};
  SDL_FillRect(surface.get(), &leftHalf, SDL_MapRGBA(surface->format, left.r, left.g, left.b, left.a));
  SDL_FillRect(surface.get(), &rightHalf, SDL_MapRGBA(surface->format, right.r, right.g, right.b, right.a));
  return surface;
}

/// Encodes through a growing memory stream of SDL's own.
template <class Save>
std::string encoded(SDL_Surface* surface, Save save) {
  // The stream writes into this block of 16 MiB, which does not grow, so the encoded picture has
  // to fit in it.
  std::string buffer(16 * 1024 * 1024, '\0');
  SDL_RWops* stream = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  if (!stream || save(surface, stream) != 0) throw std::runtime_error(IMG_GetError());
  // The position after saving is the encoded length; it has to be read before the stream is
  // closed.
  const Sint64 size = SDL_RWtell(stream);
  SDL_RWclose(stream);
  buffer.resize(static_cast<std::size_t>(size));
  return buffer;
}

void put32(std::string& out, std::uint32_t value) {
  // Highest byte first, as PNG stores its numbers: 13 becomes 00 00 00 0D.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

}  // namespace

std::string png(int width, int height, SDL_Color left, SDL_Color right) {
  SurfacePtr surface = halves(width, height, left, right);
  // The final 0 leaves the stream open, since encoded() still asks for its position and closes it.
  return encoded(surface.get(), [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 0); });
}

std::string jpeg(int width, int height, SDL_Color left, SDL_Color right) {
  SurfacePtr surface = halves(width, height, left, right);
  // JPEG is lossy even at quality 95, so decoded colours are close to the given ones but not
  // always equal.
  return encoded(surface.get(), [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 0, 95); });
}

std::string pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
  std::string out = "\x89PNG\r\n\x1a\n";
  // The length of the IHDR data: two 4-byte sizes and the 5 bytes after them.
  put32(out, 13);
  out += "IHDR";
  put32(out, width);
  put32(out, height);
  // The explicit length keeps the zero bytes, at which a plain literal would end.
  out += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
  put32(out, 0);                                  // a checksum left wrong: no decoder gets further
  return out;
}

}  // namespace testpictures
