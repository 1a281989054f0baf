/*
 * Holds pictures as tightly packed rows, top row first, and moves them between the screen, PNG or
 * JPEG bytes and PNG output. The pixel buffer is allocated on first access, so size and format
 * alone describe a new texture. Each way of changing the picture raises the revision, while the id
 * stays with the object through assignment. Loading checks the declared size in the header before
 * it lets the decoder run, and commits its result only at the end.
 */
#include "platform/engine/Texture2D.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "platform/base/Debug.h"
#include "platform/engine/ImageLibrary.h"

namespace engine {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The counter is atomic, so textures made on different threads still get distinct ids. It starts
// at 1.
std::uint64_t nextId() {
  static std::atomic<std::uint64_t> counter{1};
  return counter++;
}

// Each byte is widened before the shift, so a high top byte cannot overflow a signed int. The
// bytes 00 00 01 00 give 256.
std::uint32_t bigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

unsigned bigEndian16(const std::uint8_t* p) { return (unsigned{p[0]} << 8) | p[1]; }

bool isPng(const std::uint8_t* bytes, std::size_t size) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The 24 bytes cover the signature (8), the chunk length (4), the chunk name (4), and the width
  // and height (4 each), so a caller may read offsets 16 and 20 after a true result.
  return size >= 24 && std::memcmp(bytes, kSignature, 8) == 0 && std::memcmp(bytes + 12, "IHDR", 4) == 0;
}

bool isJpeg(const std::uint8_t* bytes, std::size_t size) {
  return size >= 4 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
}

/// The size a JPEG file's frame header declares: the segments are walked, not decoded.
bool jpegSize(const std::uint8_t* bytes, std::size_t size, unsigned& width, unsigned& height) {
  // Starts behind the two-byte start marker that isJpeg has matched. The loop condition keeps the
  // marker and its length field inside the data.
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
    // The range 0xc0 to 0xcf holds the frame headers, except for 0xc4, 0xc8 and 0xcc, which mark
    // other segments and carry no picture size.
    const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (frame) {
      // Behind the marker and length come one precision byte, then height and width. The last byte
      // read is at + 8, hence the bound of at + 9.
      if (at + 9 > size || length < 7) return false;
      height = bigEndian16(bytes + at + 5);
      width = bigEndian16(bytes + at + 7);
      return true;
    }
    // The length counts its own two bytes but not the marker. A segment at 2 with length 16 puts
    // the next marker at 20; a length below 2 is malformed.
    if (length < 2) return false;
    at += 2 + length;
  }
  return false;
}

Texture2D::ScreenReader& screenReader() {
  static Texture2D::ScreenReader reader;
  return reader;
}

/// An SDL stream that appends what is written to a string.
SDL_RWops* appendingStream(std::string& out) {
  // The stream keeps only a pointer to the string, which must therefore outlive it. Closing frees
  // the stream and leaves the string alone.
  SDL_RWops* stream = SDL_AllocRW();
  if (!stream) return nullptr;
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->hidden.unknown.data1 = &out;
  stream->size = [](SDL_RWops* self) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
  };
  // The requested offset is ignored and the end position reported, since writes can only append.
  // This suits a writer that goes straight from front to back.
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

Uint32 sdlFormat(Texture2D::Format format) {
  return format == Texture2D::Format::RGB24 ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32;
}

}  // namespace

// Negative sides become 0. No pixels are allocated here; pixels() does that when they are first
// asked for.
Texture2D::Texture2D(int width, int height, Format format)
    : width_(std::max(0, width)), height_(std::max(0, height)), format_(format), id_(nextId()) {}

Texture2D::Texture2D(const Texture2D& other)
    : filterMode(other.filterMode),
      width_(other.width_),
      height_(other.height_),
      format_(other.format_),
      pixels_(other.pixels_),
      revision_(other.revision_),
      id_(nextId()) {}

// The id is kept and the revision raised, so a holder of a cached copy sees the same texture with
// changed pixels. Self-assignment changes nothing.
Texture2D& Texture2D::operator=(const Texture2D& other) {
  if (this != &other) {
    filterMode = other.filterMode;
    width_ = other.width_;
    height_ = other.height_;
    format_ = other.format_;
    pixels_ = other.pixels_;
    ++revision_;
  }
  return *this;
}

// The new object gets its own id. The source keeps its size but loses its buffer, so asking it for
// pixels again yields a zero-filled picture.
Texture2D::Texture2D(Texture2D&& other) noexcept
    : filterMode(other.filterMode),
      width_(other.width_),
      height_(other.height_),
      format_(other.format_),
      pixels_(std::move(other.pixels_)),
      revision_(other.revision_),
      id_(nextId()) {}

Texture2D& Texture2D::operator=(Texture2D&& other) noexcept {
  if (this != &other) {
    filterMode = other.filterMode;
    width_ = other.width_;
    height_ = other.height_;
    format_ = other.format_;
    pixels_ = std::move(other.pixels_);
    ++revision_;
  }
  return *this;
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return nullptr;
  return std::make_shared<Texture2D>(width, height, Format::RGBA32);
}

const std::vector<std::uint8_t>& Texture2D::pixels() const {
  const std::size_t bytes =
      static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * static_cast<std::size_t>(bytesPerPixel());
  // A buffer of the wrong length means the pixels have not been made yet. A 3 x 2 RGB24 picture
  // needs 18 bytes.
  if (pixels_.size() != bytes) pixels_.assign(bytes, 0);
  return pixels_;
}

std::vector<std::uint8_t>& Texture2D::pixels() {
  // The const overload allocates if needed. The revision rises when the reference is handed out,
  // not when bytes are written, so fetch it again for later writes.
  static_cast<const Texture2D&>(*this).pixels();
  ++revision_;
  return pixels_;
}

bool Texture2D::ReadPixels() {
  if (!screenReader()) return false;
  std::optional<Texture2D> screen = screenReader()();
  if (!screen) return false;
  std::vector<std::uint8_t>& into = pixels();
  const std::vector<std::uint8_t>& from = screen->pixels();
  // Both pictures are stored from the top; the rectangle starts at the bottom-left corner.
  const int rows = std::min(height_, screen->height_);
  // Only the area common to both pictures is copied; the rest of this picture keeps its pixels.
  const int columns = std::min(width_, screen->width_);
  const int fromPitch = screen->width_ * screen->bytesPerPixel(), intoPitch = width_ * bytesPerPixel();
  for (int row = 0; row < rows; ++row) {
    // Rows are paired from the bottom up. With a screen 1080 high and a picture 200 high, row 0
    // copies screen row 1079 into picture row 199.
    const std::size_t source =
        static_cast<std::size_t>(screen->height_ - 1 - row) * static_cast<std::size_t>(fromPitch);
    const std::size_t target = static_cast<std::size_t>(height_ - 1 - row) * static_cast<std::size_t>(intoPitch);
    SDL_ConvertPixels(columns, 1, sdlFormat(screen->format_), from.data() + source, fromPitch, sdlFormat(format_),
                      into.data() + target, intoPitch);
  }
  return true;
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
  // SDL takes the length as an int, so a larger size is clamped rather than wrapped to a negative
  // number.
  SDL_RWops* source = SDL_RWFromConstMem(bytes, static_cast<int>(std::min<std::size_t>(size, INT32_MAX)));
  if (!source) return false;
  SurfacePtr decoded(ImageLibrary::LoadTyped_RW(source, 1, type), SDL_FreeSurface);
  if (!decoded) return false;
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
  // The decoded size is checked again, because the earlier check saw only what the header
  // declared.
  if (!rgba || rgba->w < 1 || rgba->h < 1 || rgba->w > kMaxSide || rgba->h > kMaxSide) return false;

  // SDL may pad the rows of a surface, so pitch can exceed the row length. Copying row by row
  // drops the padding that pixels() does not allow for.
  const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
  std::vector<std::uint8_t> copy(row * static_cast<std::size_t>(rgba->h));
  if (SDL_LockSurface(rgba.get()) != 0) return false;
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(copy.data() + row * static_cast<std::size_t>(y),
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch, row);
  }
  SDL_UnlockSurface(rgba.get());
  // Members change only from here on, after the last failure exit, which keeps the texture intact
  // when loading fails.
  width_ = rgba->w;
  height_ = rgba->h;
  format_ = Format::RGBA32;
  pixels_ = std::move(copy);
  ++revision_;
  return true;
}

std::optional<std::string> Texture2D::EncodeToPNG() const {
  if (width_ == 0 || height_ == 0) return std::nullopt;
  const auto& data = pixels();
  SurfacePtr surface(
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(data.data()), width_, height_, bytesPerPixel() * 8,
                                         width_ * bytesPerPixel(), sdlFormat(format_)),
      SDL_FreeSurface);
  if (!surface) {
    Debug::LogError(std::string("Cannot encode the picture: ") + SDL_GetError());
    return std::nullopt;
  }
  std::string png;
  SDL_RWops* stream = appendingStream(png);
  if (!stream || ImageLibrary::SavePNG_RW(surface.get(), stream, 1) != 0) {
    Debug::LogError(std::string("Cannot encode the picture: ") + SDL_GetError());
    return std::nullopt;
  }
  return png;
}

void Texture2D::setScreenReader(ScreenReader reader) { screenReader() = std::move(reader); }

}  // namespace engine
