/*
 * Keeps finished rasters as files, so that a later call or run can map them instead of drawing
 * again. Both find() and store() turn their arguments into an entry path through entryFor(), then
 * go to read() or write(). The path holds a hash of what the raster was made from, so a changed
 * source leads to another file and the old one is simply no longer found. read() renews an entry's
 * file time and write() ends with trim(), which uses those times to remove the least recently used
 * first.
 */
#include "platform/render/RasterCache.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "platform/device/Application.h"

namespace engine {
namespace {

/// The start of every entry, then the width, the height and whether the raster is opaque
/// (32 bits each, this machine's byte order) and the rows of RGBA pixels.
constexpr char kMagic[8] = {'K', 'R', 'A', 'S', 'T', 'E', 'R', '2'};
// 8 bytes of magic and three 4-byte numbers, 20 in all; the pixels start right after.
constexpr std::size_t kHeader = sizeof kMagic + 12;
/// A raster larger than this is not kept (nor read back).
constexpr int kLargestSide = 16384;

// The result is part of the file names on disk, so changing this function makes all existing
// entries unfindable.
std::uint64_t fnv1a(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

/// The file a raster found in the cache lies in, mapped into memory.
struct Mapping {
  void* base;
  std::size_t length;
};

/// Frees a raster found in the cache, and its mapping.
void freeMapped(SDL_Surface* raster) {
  if (!raster) return;
  // Taken out first, as the surface is gone after the next call. SDL does not own these pixels, so
  // unmapping is left to this function.
  auto* mapping = static_cast<Mapping*>(raster->userdata);
  SDL_FreeSurface(raster);
  if (mapping) {
    ::munmap(mapping->base, mapping->length);
    delete mapping;
  }
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

RasterCache::RasterCache(std::filesystem::path folder, std::uintmax_t limitBytes)
    : folder_(std::move(folder)), limit_(limitBytes) {}

namespace {

/// The cache in `subfolder` of the cache folder, which follows the configuration (tests
/// give every test its own).
const RasterCache& cacheIn(const char* subfolder, std::uintmax_t limitBytes, std::unique_ptr<RasterCache>& cache) {
  const std::filesystem::path wanted = Application::cachePath() / subfolder;
  // A changed cache folder replaces the object, which ends references handed out earlier; ask for
  // the cache again rather than keeping it.
  if (!cache || cache->folder() != wanted) cache = std::make_unique<RasterCache>(wanted, limitBytes);
  return *cache;
}

}  // namespace

const RasterCache& RasterCache::shared() {
  static std::unique_ptr<RasterCache> cache;
  return cacheIn("pictures", kDefaultLimit, cache);
}

const RasterCache& RasterCache::texts() {
  static std::unique_ptr<RasterCache> cache;
  // Texts have a limit of their own, 16 MiB, so they cannot push pictures out.
  return cacheIn("texts", 16u * 1024 * 1024, cache);
}

// Path, length and modification time stand for the content, which is not read. An empty result
// means that one of them could not be learned.
std::string RasterCache::fileIdentity(const std::filesystem::path& file) {
  std::error_code error;
  const auto length = std::filesystem::file_size(file, error);
  if (error) return {};
  const auto changed = std::filesystem::last_write_time(file, error);
  if (error) return {};
  const auto absolute = std::filesystem::absolute(file, error);
  if (error) return {};
  return absolute.string() + "\n" + std::to_string(length) + "\n" + std::to_string(changed.time_since_epoch().count());
}

std::filesystem::path RasterCache::entryFor(const std::filesystem::path& picture, int width, int height) const {
  const std::string file = fileIdentity(picture);
  // The empty path travels on as "no entry": read() finds nothing and write() returns false.
  if (file.empty()) return {};
  SDL_version image;
  SDL_IMAGE_VERSION(&image);
  // The rasteriser's version too: another one may draw differently.
  const std::string identity =
      file + "\n" + std::to_string(image.major) + "." + std::to_string(image.minor) + "." + std::to_string(image.patch);
  // For coin.svg at 64 x 48 the name is coin-64x48, followed by the hash and .raster.
  return entryFor(picture.stem().string() + "-" + std::to_string(width) + "x" + std::to_string(height), identity);
}

std::filesystem::path RasterCache::entryFor(const std::string& name, const std::string& identity) const {
  // 16 hex digits and the terminating zero.
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(fnv1a(identity)));
  return folder_ / (name + "-" + hash + ".raster");
}

std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> RasterCache::find(const std::filesystem::path& picture,
                                                                           int width, int height) const {
  return read(entryFor(picture, width, height));
}

std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> RasterCache::find(const std::string& name,
                                                                           const std::string& identity) const {
  return read(entryFor(name, identity));
}

std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> RasterCache::read(const std::filesystem::path& entry) const {
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> none(nullptr, SDL_FreeSurface);
  if (entry.empty()) return none;
  const int fd = ::open(entry.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return none;
  struct stat status {};
  void* mapped = MAP_FAILED;
  std::size_t length = 0;
  // A file shorter than the header is not mapped, so the header can be read below without a
  // further check.
  if (::fstat(fd, &status) == 0 && status.st_size >= static_cast<off_t>(kHeader)) {
    // The mapping is private: a change to the pixels stays in this process and does not reach the
    // file.
    length = static_cast<std::size_t>(status.st_size);
    // Mapped rather than read: the pixels go straight from the page cache into a texture.
    mapped = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
  }
  ::close(fd);
  if (mapped == MAP_FAILED) return none;
  auto* bytes = static_cast<unsigned char*>(mapped);
  std::int32_t size[3] = {};
  std::memcpy(size, bytes + sizeof kMagic, sizeof size);
  // The sides are checked before they are multiplied, and the length must match exactly: 64 x 48
  // needs 20 + 64 * 48 * 4 = 12308 bytes. A cut-off entry counts as not found.
  const bool whole = std::memcmp(bytes, kMagic, sizeof kMagic) == 0 && size[0] > 0 && size[1] > 0 &&
                     size[0] <= kLargestSide && size[1] <= kLargestSide &&
                     length == kHeader + static_cast<std::size_t>(size[0]) * static_cast<std::size_t>(size[1]) * 4;
  // The surface borrows the mapped pixels without copying, so the mapping has to outlive it.
  SDL_Surface* raster = whole ? SDL_CreateRGBSurfaceWithFormatFrom(bytes + kHeader, size[0], size[1], 32, size[0] * 4,
                                                                   SDL_PIXELFORMAT_RGBA32)
                              : nullptr;
  if (!raster) {
    ::munmap(mapped, length);
    return none;
  }
  // Handed to freeMapped(), which needs the start and length of the whole mapping, not of the
  // pixels.
  raster->userdata = new Mapping{mapped, length};
  if (size[2] == 1) SDL_SetSurfaceBlendMode(raster, SDL_BLENDMODE_NONE);
  // Marked as used, for trimming.
  std::error_code error;
  std::filesystem::last_write_time(entry, std::filesystem::file_time_type::clock::now(), error);
  // The deleter differs from the usual one and must stay with the pointer: SDL_FreeSurface alone
  // would leave the file mapped.
  return {raster, &freeMapped};
}

bool RasterCache::store(const std::filesystem::path& picture, int width, int height, const SDL_Surface& raster) const {
  return write(entryFor(picture, width, height), raster);
}

bool RasterCache::store(const std::string& name, const std::string& identity, const SDL_Surface& raster) const {
  return write(entryFor(name, identity), raster);
}

bool RasterCache::write(const std::filesystem::path& entry, const SDL_Surface& raster) const {
  // The entry does not record a pixel format, so only the one that read() assumes is accepted.
  if (!raster.format || raster.format->format != SDL_PIXELFORMAT_RGBA32 || raster.w <= 0 || raster.h <= 0 ||
      raster.w > kLargestSide || raster.h > kLargestSide) {
    return false;
  }
  if (entry.empty()) return false;
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error) return false;
  // Written beside and renamed into place: a reader sees a whole entry or none.
  const std::filesystem::path partial = entry.string() + "." + std::to_string(getpid()) + ".new";
  bool written = false;
  {
    File out(std::fopen(partial.c_str(), "wb"));
    if (out) {
      // If the query fails, the raster is recorded as not opaque, which costs speed but draws
      // correctly.
      SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
      SDL_GetSurfaceBlendMode(const_cast<SDL_Surface*>(&raster), &blend);
      const std::int32_t size[3] = {raster.w, raster.h, blend == SDL_BLENDMODE_NONE ? 1 : 0};
      written = std::fwrite(kMagic, 1, sizeof kMagic, out.get()) == sizeof kMagic &&
                std::fwrite(size, 1, sizeof size, out.get()) == sizeof size;
      const auto row = static_cast<std::size_t>(raster.w) * 4;
      const auto* pixels = static_cast<const unsigned char*>(raster.pixels);
      // Row by row, because a surface may pad its rows while read() expects them packed at width *
      // 4 bytes.
      for (int y = 0; written && y < raster.h; ++y) {
        written = std::fwrite(pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(raster.pitch), 1, row,
                              out.get()) == row;
      }
      // Buffered data may fail to reach the disk only at closing, so that result counts too. It
      // stands before `&& written` so that the file is closed in any case, and release() prevents
      // a second close.
      written = std::fclose(out.release()) == 0 && written;
    }
  }
  if (written) std::filesystem::rename(partial, entry, error);
  if (!written || error) {
    // Clears away the partial file after a failed write or rename; `error` is reused, as nobody
    // reads it afterwards.
    std::filesystem::remove(partial, error);
    return false;
  }
  trim();
  return true;
}

void RasterCache::trim() const {
  struct Held {
    std::filesystem::path file;
    std::filesystem::file_time_type used;
    std::uintmax_t size;
  };
  std::vector<Held> held;
  std::uintmax_t total = 0;
  std::error_code error;
  const auto now = std::filesystem::file_time_type::clock::now();
  for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
    std::error_code ignored;
    // A younger one may still be in the hands of another process.
    if (entry.path().extension() == ".new" && now - entry.last_write_time(ignored) > std::chrono::minutes(1)) {
      // Left by a process that ended while writing it.
      std::filesystem::remove(entry.path(), ignored);
      continue;
    }
    if (entry.path().extension() != ".raster") continue;
    Held one{entry.path(), entry.last_write_time(ignored), entry.file_size(ignored)};
    total += one.size;
    held.push_back(std::move(one));
  }
  if (total <= limit_) return;
  // Oldest use first, so the entry just written is among the last to go.
  std::sort(held.begin(), held.end(), [](const Held& a, const Held& b) { return a.used < b.used; });
  // Down to three quarters of the limit, so that the next stores do not trim again at once.
  for (const Held& one : held) {
    // For the 16 MiB of texts, going over the limit removes entries until 12 MiB or less remain.
    if (total <= limit_ / 4 * 3) break;
    std::error_code ignored;
    // Counted only when this call removed the file; otherwise the loop goes on to the next.
    if (std::filesystem::remove(one.file, ignored)) total -= one.size;
  }
}

}  // namespace engine
