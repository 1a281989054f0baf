// The launcher icon maker: rasterises an SVG picture into square PNG icons, one for each
// size asked, straight at that size (so small icons stay sharp) and with its transparency.
//
//   krasp-icons INPUT.svg OUTDIR SIZE...   writes OUTDIR/ic_launcher-<SIZE>.png
#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kLargestIcon = 4096;

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

int usage(const char* problem) {
  std::fprintf(stderr, "krasp-icons: %s\nUsage: krasp-icons INPUT.svg OUTDIR SIZE...\n", problem);
  return 2;
}

/// A size argument: a whole number of pixels from 1 to kLargestIcon, or 0 when it is not one.
int parseSize(const std::string& text) {
  int size = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  if (error != std::errc() || end != text.data() + text.size() || size < 1 || size > kLargestIcon) return 0;
  return size;
}

/// The picture rasterised to fit `size` x `size`, centred on a transparent square when its
/// shape is not square; null (with the SDL error set) when it cannot be read.
SurfacePtr rasterise(const std::string& input, int size) {
  SDL_RWops* source = SDL_RWFromFile(input.c_str(), "rb");
  if (!source) return {nullptr, SDL_FreeSurface};
  SurfacePtr fitted(IMG_LoadSizedSVG_RW(source, size, size), SDL_FreeSurface);
  SDL_RWclose(source);
  if (!fitted) return fitted;
  SurfacePtr square(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  if (!square) return square;
  SDL_FillRect(square.get(), nullptr, SDL_MapRGBA(square->format, 0, 0, 0, 0));
  // A straight copy, alpha included: blending onto the transparent square would darken edges.
  SDL_SetSurfaceBlendMode(fitted.get(), SDL_BLENDMODE_NONE);
  SDL_Rect where{(size - fitted->w) / 2, (size - fitted->h) / 2, fitted->w, fitted->h};
  if (SDL_BlitSurface(fitted.get(), nullptr, square.get(), &where) != 0) return {nullptr, SDL_FreeSurface};
  return square;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return usage("an input picture, an output folder and at least one size are needed");
  const std::string input = argv[1];
  const std::filesystem::path outDir = argv[2];
  std::vector<int> sizes;
  for (int i = 3; i < argc; ++i) {
    int size = parseSize(argv[i]);
    if (size == 0) {
      std::string problem = argv[i];
      problem.append(" is not a size from 1 to ").append(std::to_string(kLargestIcon));
      return usage(problem.c_str());
    }
    sizes.push_back(size);
  }
  std::error_code error;
  std::filesystem::create_directories(outDir, error);
  if (error) {
    std::fprintf(stderr, "krasp-icons: cannot make %s: %s\n", outDir.c_str(), error.message().c_str());
    return 1;
  }
  for (int size : sizes) {
    SurfacePtr icon = rasterise(input, size);
    if (!icon) {
      std::fprintf(stderr, "krasp-icons: cannot rasterise %s at %d pixels: %s\n", input.c_str(), size, SDL_GetError());
      return 1;
    }
    const auto file = outDir / ("ic_launcher-" + std::to_string(size) + ".png");
    if (IMG_SavePNG(icon.get(), file.c_str()) != 0) {
      std::fprintf(stderr, "krasp-icons: cannot write %s: %s\n", file.c_str(), IMG_GetError());
      return 1;
    }
  }
  return 0;
}
