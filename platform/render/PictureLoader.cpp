#include "platform/render/PictureLoader.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <string>

#include "platform/engine/ImageLibrary.h"
#include "platform/render/RasterCache.h"

namespace engine {
namespace {

/// The root element is looked for in this much of a file at most.
constexpr std::size_t kLongestStart = 64 * 1024;
constexpr float kPixelsPerInch = 96;

std::atomic<std::uint64_t> rasterised{0};

SurfacePtr rasterise(const std::filesystem::path& file, int width, int height) {
  SDL_RWops* source = SDL_RWFromFile(file.c_str(), "rb");
  if (!source) return {nullptr, SDL_FreeSurface};
  rasterised.fetch_add(1, std::memory_order_relaxed);
  SurfacePtr surface(ImageLibrary::LoadSizedSVG_RW(source, width, height), SDL_FreeSurface);
  SDL_RWclose(source);
  return surface;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

/// Reads a number at the start of `text` into `value` and moves past it.
bool readNumber(std::string_view& text, float& value) {
  while (!text.empty() && (isSpace(text.front()) || text.front() == ',')) text.remove_prefix(1);
  // from_chars takes no leading '+'.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc()) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return std::isfinite(value);
}

/// A length in pixels: a number with no unit, px, pt, pc, mm, cm or in. Nothing for a
/// relative length (%, em, ex), which the root element cannot resolve, or no length.
std::optional<float> length(std::string_view text) {
  float value = 0;
  if (!readNumber(text, value)) return std::nullopt;
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  float scale = 0;
  if (text.empty() || text == "px") {
    scale = 1;
  } else if (text == "pt") {
    scale = kPixelsPerInch / 72;
  } else if (text == "pc") {
    scale = kPixelsPerInch / 6;
  } else if (text == "mm") {
    scale = kPixelsPerInch / 25.4f;
  } else if (text == "cm") {
    scale = kPixelsPerInch / 2.54f;
  } else if (text == "in") {
    scale = kPixelsPerInch;
  } else {
    return std::nullopt;
  }
  if (value * scale <= 0) return std::nullopt;
  return value * scale;
}

/// Moves `text` past the markup before the root element: the XML declaration, processing
/// instructions, comments and a document type. False when it ends first.
bool skipProlog(std::string_view& text) {
  while (true) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    std::size_t end = std::string_view::npos;
    if (text.substr(0, 2) == "<?") {
      end = text.find("?>");
      if (end != std::string_view::npos) end += 2;
    } else if (text.substr(0, 4) == "<!--") {
      end = text.find("-->");
      if (end != std::string_view::npos) end += 3;
    } else if (text.substr(0, 2) == "<!") {
      // A document type, perhaps with declarations in brackets.
      const std::size_t bracket = text.find('['), close = text.find('>');
      if (bracket != std::string_view::npos && bracket < close) {
        end = text.find("]>", bracket);
        if (end != std::string_view::npos) end += 2;
      } else if (close != std::string_view::npos) {
        end = close + 1;
      }
    } else {
      return text.substr(0, 1) == "<";
    }
    if (end == std::string_view::npos) return false;
    text.remove_prefix(end);
  }
}

/// A raster with no pixel short of opaque gets the blend mode none: drawn, it is copied.
void markOpaque(SDL_Surface& raster) {
  if (raster.format->format != SDL_PIXELFORMAT_RGBA32) return;
  for (int y = 0; y < raster.h; ++y) {
    const auto* row = static_cast<const Uint8*>(raster.pixels) + static_cast<std::ptrdiff_t>(y) * raster.pitch;
    for (int x = 0; x < raster.w; ++x) {
      if (row[4 * x + 3] != 255) return;
    }
  }
  SDL_SetSurfaceBlendMode(&raster, SDL_BLENDMODE_NONE);
}

}  // namespace

std::uint64_t PictureLoader::rasterisations() { return rasterised.load(std::memory_order_relaxed); }

bool PictureLoader::isVector(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".svg";
}

std::optional<PictureLoader::Size> PictureLoader::declaredSizeIn(std::string_view svg) {
  if (!skipProlog(svg)) return std::nullopt;
  svg.remove_prefix(1);  // '<'
  std::size_t nameEnd = 0;
  while (nameEnd < svg.size() && !isSpace(svg[nameEnd]) && svg[nameEnd] != '>' && svg[nameEnd] != '/') ++nameEnd;
  const std::string_view name = svg.substr(0, nameEnd);
  if (name != "svg" && (name.size() < 4 || name.substr(name.size() - 4) != ":svg")) return std::nullopt;
  svg.remove_prefix(nameEnd);

  std::optional<float> width, height, boxWidth, boxHeight;
  while (true) {
    while (!svg.empty() && isSpace(svg.front())) svg.remove_prefix(1);
    if (svg.empty()) return std::nullopt;  // the element does not end in what was read
    if (svg.front() == '>' || svg.front() == '/') break;
    const std::size_t equals = svg.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    std::string_view attribute = svg.substr(0, equals);
    while (!attribute.empty() && isSpace(attribute.back())) attribute.remove_suffix(1);
    svg.remove_prefix(equals + 1);
    while (!svg.empty() && isSpace(svg.front())) svg.remove_prefix(1);
    if (svg.empty() || (svg.front() != '"' && svg.front() != '\'')) return std::nullopt;
    const std::size_t close = svg.find(svg.front(), 1);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view value = svg.substr(1, close - 1);
    svg.remove_prefix(close + 1);
    if (attribute == "width") {
      width = length(value);
    } else if (attribute == "height") {
      height = length(value);
    } else if (attribute == "viewBox") {
      std::string_view numbers = value;
      float box[4] = {};
      bool read = true;
      for (float& number : box) read = read && readNumber(numbers, number);
      if (read && box[2] > 0 && box[3] > 0) {
        boxWidth = box[2];
        boxHeight = box[3];
      }
    }
  }
  if (!width) width = boxWidth;
  if (!height) height = boxHeight;
  if (!width || !height) return std::nullopt;
  return Size{*width, *height};
}

std::optional<PictureLoader::Size> PictureLoader::declaredSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string start(kLongestStart, '\0');
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  start.resize(static_cast<std::size_t>(in.gcount()));
  return declaredSizeIn(start);
}

std::optional<PictureLoader::Size> PictureLoader::naturalSize(const std::filesystem::path& file) {
  if (isVector(file)) {
    if (auto declared = declaredSize(file)) return declared;
  }
  SurfacePtr surface =
      isVector(file) ? rasterise(file, 0, 0) : SurfacePtr(ImageLibrary::Load(file.c_str()), SDL_FreeSurface);
  if (!surface || surface->w <= 0 || surface->h <= 0) return std::nullopt;
  return Size{static_cast<float>(surface->w), static_cast<float>(surface->h)};
}

SurfacePtr PictureLoader::load(const std::filesystem::path& file, int width, int height) {
  if (!isVector(file)) return {ImageLibrary::Load(file.c_str()), SDL_FreeSurface};
  auto natural = naturalSize(file);
  if (!natural) return rasterise(file, std::max(width, 0), std::max(height, 0));
  return load(file, *natural, width, height);
}

SurfacePtr PictureLoader::load(const std::filesystem::path& file, Size natural, int width, int height) {
  return load(file, natural, width, height, RasterCache::shared());
}

SurfacePtr PictureLoader::load(const std::filesystem::path& file, Size natural, int width, int height,
                               const RasterCache& cache) {
  if (!isVector(file)) return {ImageLibrary::Load(file.c_str()), SDL_FreeSurface};
  if (width <= 0 || height <= 0 || natural.width <= 0 || natural.height <= 0) {
    return rasterise(file, std::max(width, 0), std::max(height, 0));
  }
  if (SurfacePtr kept = cache.find(file, width, height)) return kept;
  // SDL_image fits the picture inside the size it is given, keeping its aspect: give it only
  // the axis that needs the larger scale, and the other comes out at least as large.
  const float byWidth = static_cast<float>(width) / natural.width;
  const float byHeight = static_cast<float>(height) / natural.height;
  SurfacePtr made = byWidth >= byHeight ? rasterise(file, width, 0) : rasterise(file, 0, height);
  if (made && (made->w != width || made->h != height)) {
    // Shrunk once to the size asked, so that every frame draws it pixel for pixel.
    SurfacePtr exact(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, made->format->format), SDL_FreeSurface);
    if (exact && SDL_SoftStretchLinear(made.get(), nullptr, exact.get(), nullptr) == 0) made = std::move(exact);
  }
  if (made) {
    markOpaque(*made);
    cache.store(file, width, height, *made);
  }
  return made;
}

}  // namespace engine
