// The bare anchor the game's frame figures are compared with: a plain SDL program that opens
// a window with a renderer of the kind asked for and draws one SDL_ttf text, and nothing of
// the game. scripts/measure-frames runs it beside the game in the same call.
//
//   krasp_bare_window --font FILE [--renderer software|accelerated] [--window WxH]
//                     [--mode first|idle|clock] [--frame-stats FILE]
//
// first: draws the text once, presents and exits. idle: presents once, then only waits for
// events at 60 frames a second. clock: redraws a clock text with hundredths every frame at 60
// frames a second, as a round's clock does. idle and clock run until the window closes or the
// process gets SIGTERM. Every mode writes the game's frame-statistics lines (frame,
// first-present, and "exit" when it stops drawing), times on the monotonic clock.

#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point when) { return std::chrono::duration<double>(when.time_since_epoch()).count(); }

long peakMemoryKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

struct Options {
  std::string font;
  std::string renderer = "software";
  std::string mode = "first";
  std::string stats;
  int width = 540;
  int height = 960;
};

bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (i + 1 >= argc) return false;
    std::string value = argv[++i];
    if (arg == "--font") {
      options.font = value;
    } else if (arg == "--renderer") {
      options.renderer = value;
    } else if (arg == "--mode") {
      options.mode = value;
    } else if (arg == "--frame-stats") {
      options.stats = value;
    } else if (arg == "--window") {
      if (std::sscanf(value.c_str(), "%dx%d", &options.width, &options.height) != 2) return false;
    } else {
      return false;
    }
  }
  return !options.font.empty() && (options.renderer == "software" || options.renderer == "accelerated") &&
         (options.mode == "first" || options.mode == "idle" || options.mode == "clock");
}

/// Clears the window and draws `text` in white at its middle.
void drawText(SDL_Renderer* renderer, TTF_Font* font, const char* text) {
  SDL_SetRenderDrawColor(renderer, 24, 30, 44, 255);
  SDL_RenderClear(renderer);
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
  if (!surface) return;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  SDL_Rect where{(width - surface->w) / 2, (height - surface->h) / 2, surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (!texture) return;
  SDL_RenderCopy(renderer, texture, nullptr, &where);
  SDL_DestroyTexture(texture);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: krasp_bare_window --font FILE [--renderer software|accelerated] [--window WxH]\n"
                 "                         [--mode first|idle|clock] [--frame-stats FILE]\n");
    return 2;
  }
  std::FILE* stats = options.stats.empty() ? nullptr : std::fopen(options.stats.c_str(), "w");
  if (!options.stats.empty() && !stats) {
    std::fprintf(stderr, "cannot write %s\n", options.stats.c_str());
    return 1;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                        options.height, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = nullptr;
  if (window && options.renderer == "software") {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  } else if (window) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  }
  TTF_Font* font = renderer ? TTF_OpenFont(options.font.c_str(), 50) : nullptr;
  if (!font) {
    std::fprintf(stderr, "cannot open the window, renderer or font: %s\n", SDL_GetError());
    return 1;
  }

  const bool clock = options.mode == "clock";
  const auto frame = std::chrono::duration<double>(1.0 / 60.0);
  const Clock::time_point began = Clock::now();
  Clock::time_point due = began;
  bool running = true;
  for (long index = 0; running; ++index) {
    const Clock::time_point start = Clock::now();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) running = false;
    }
    const bool draws = index == 0 || clock;
    if (draws) {
      char text[16] = "Krasp";
      if (clock) {
        // A clock counting down from 20 s, in minutes, seconds and hundredths.
        const double left = 20.0 - std::chrono::duration<double>(start - began).count();
        const int hundredths = left > 0 ? static_cast<int>(left * 100) : 0;
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
      }
      drawText(renderer, font, text);
      SDL_RenderPresent(renderer);
    }
    const Clock::time_point end = Clock::now();
    if (stats) {
      std::fprintf(stats, "frame\t%ld\t%.6f\t%.6f\t%.3f\t%d\t%lld\t0\n", index, seconds(start), seconds(end),
                   std::chrono::duration<double>(end - start).count() * 1000, draws ? 1 : 0,
                   draws ? static_cast<long long>(options.width) * options.height : 0LL);
      if (index == 0) {
        std::fprintf(stats, "first-present\t%.6f\t%ld\n", seconds(end), peakMemoryKiB());
        std::fflush(stats);
      }
    }
    if (options.mode == "first") break;
    due += std::chrono::duration_cast<Clock::duration>(frame);
    if (due < Clock::now()) due = Clock::now();
    std::this_thread::sleep_until(due);
  }
  TTF_CloseFont(font);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  SDL_Quit();
  if (stats) std::fclose(stats);
  return 0;
}
