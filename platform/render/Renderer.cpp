#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/Debug.h"
#include "platform/device/Resources.h"
#include "platform/device/Screen.h"
#include "platform/engine/CanvasSpace.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/PictureLoader.h"
#include "platform/render/RasterCache.h"
#include "platform/render/RasterWorker.h"
#include "platform/render/TextLayout.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Raycaster.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VertexHelper.h"

namespace engine {
namespace {

/// Textures and fonts not drawn for this many frames (about ten seconds) are freed.
constexpr std::uint64_t kMaxIdleFrames = 600;
/// Idle frames a prefetch waits, after finding nothing to make, before it looks again.
constexpr int kIdleWalksSkipped = 60;
/// Clear colour when no camera is active.
constexpr Color kNoCameraColor{0.1f, 0.1f, 0.12f, 1};

/// What a drawn text depends on besides its own words and sizes (in `label`): the font
/// file it is drawn with, the versions of SDL_ttf, FreeType and HarfBuzz that draw it, and
/// this program, whose layout code may have changed; empty when the font file cannot be read.
std::string textIdentity(const std::string& text, bool bold, const std::string& label) {
  static const std::string program = [] {
    auto version = [](int major, int minor, int patch) {
      return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    };
    const SDL_version* ttf = TTF_Linked_Version();
    int freetype[3] = {}, harfbuzz[3] = {};
    TTF_GetFreeTypeVersion(&freetype[0], &freetype[1], &freetype[2]);
    TTF_GetHarfBuzzVersion(&harfbuzz[0], &harfbuzz[1], &harfbuzz[2]);
    return RasterCache::fileIdentity("/proc/self/exe") + "\nSDL_ttf " + version(ttf->major, ttf->minor, ttf->patch) +
           " FreeType " + version(freetype[0], freetype[1], freetype[2]) + " HarfBuzz " +
           version(harfbuzz[0], harfbuzz[1], harfbuzz[2]);
  }();
  const std::string font = RasterCache::fileIdentity(Resources::fontPath(FontLibrary::fileFor(text, bold)));
  if (font.empty()) return {};
  return program + "\n" + font + "\n" + label;
}

Uint8 channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

/// Missing or unreadable pictures are said once per name in the whole run, not per frame
/// nor per renderer (screenshots make renderers of their own).
void warnPictureOnce(const std::string& name, const std::string& why) {
  static std::mutex guard;
  static std::set<std::string> warned;
  std::lock_guard<std::mutex> lock(guard);
  if (warned.insert(name).second) Debug::LogWarning("Picture " + name + " " + why + ", drawn as a plain rectangle");
}

/// From canvas units (origin bottom left, y up) to target pixels (origin top left).
struct CanvasLayout {
  float scale = 1;
  float left = 0;
  float top = 0;
  float canvasHeight = 0;

  SDL_FRect toPixels(const Rect& r) const {
    return {left + r.x * scale, top + (canvasHeight - r.y - r.height) * scale, r.width * scale, r.height * scale};
  }
};

SDL_Rect snapped(const SDL_FRect& r) {
  int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
  int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect intersection(const SDL_Rect& a, const SDL_Rect& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

/// A rectangle of whole pixels.
SDL_Rect toSdl(const Rect& r) {
  return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width), static_cast<int>(r.height)};
}

/// 0 upper, 1 middle, 2 lower.
int verticalAlign(TextAnchor anchor) { return static_cast<int>(anchor) / 3; }

/// True when `a` and `b` share a pixel.
bool overlaps(const SDL_Rect& a, const SDL_Rect& b) {
  return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
         b.y < a.y + a.h;
}

SDL_Rect bounding(const SDL_Rect& a, const SDL_Rect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

long long area(const SDL_Rect& r) { return static_cast<long long>(std::max(r.w, 0)) * std::max(r.h, 0); }

/// Changed rectangles, merged where they overlap or lie so close that one rectangle costs
/// about what two do; many small ones become the rectangle around them all.
std::vector<SDL_Rect> merged(std::vector<SDL_Rect> rects) {
  constexpr std::size_t kMostRects = 16;
  rects.erase(std::remove_if(rects.begin(), rects.end(), [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }),
              rects.end());
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < rects.size() && !joined; ++i) {
      for (std::size_t j = i + 1; j < rects.size() && !joined; ++j) {
        const SDL_Rect both = bounding(rects[i], rects[j]);
        if (overlaps(rects[i], rects[j]) || area(both) <= (area(rects[i]) + area(rects[j])) * 5 / 4) {
          rects[i] = both;
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
        }
      }
    }
  }
  if (rects.size() > kMostRects) {
    SDL_Rect all{};
    for (const SDL_Rect& r : rects) all = bounding(all, r);
    rects.assign(1, all);
  }
  return rects;
}

}  // namespace

struct Renderer::Impl {
  struct Picture {
    std::filesystem::path file;
    bool usable = false;
    bool vector = false;
    PictureLoader::Size natural;
    /// The pixel sizes this renderer holds the picture rasterised at.
    std::vector<SDL_Point> rasters;
  };

  /// One drawing step of a frame, with everything that decides the pixels it draws.
  struct Step {
    enum class Kind : std::uint8_t { Clear, Fill, Mesh, Text };
    Kind kind = Kind::Clear;
    SDL_Rect clip{};    ///< where it may draw: the screen, the canvas's viewport, a scroll view
    SDL_Rect bounds{};  ///< the pixels it may change, inside the clip
    SDL_Color color{};  ///< the colour of a clear or fill, the tint of a text
    SDL_Rect where{};   ///< the rectangle of a fill or a text
    SDL_Texture* texture = nullptr;
    std::uint64_t textureId = 0;  ///< what the texture holds (textures are made once per content)
    std::size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    /// Drawn only whole: SDL samples a scaled texture or a triangle otherwise when a clip
    /// cuts it, which would leave a seam of pixels a shade off at the clip's edge.
    bool wholeOnly = false;
    /// An opaque texture drawn without a see-through tint is copied, not blended.
    bool copied = false;
  };

  /// A frame as a list of steps; meshes keep their vertices and triangles beside.
  struct Frame {
    std::vector<Step> steps;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_Rect screen{};

    void clear() {
      steps.clear();
      vertices.clear();
      indices.clear();
    }
    /// True when step `i` here draws what step `j` of `other` draws.
    bool sameStep(std::size_t i, const Frame& other, std::size_t j) const;
  };

  explicit Impl(SDL_Renderer* renderer) : target(renderer), textures(renderer), textLayout(fonts) {}
  /// A start that ends after its first frame still keeps that frame's texts.
  ~Impl() { keepTexts(); }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  SDL_Renderer* target;
  FontLibrary fonts;
  TextureCache textures;
  std::unordered_map<std::string, Picture> pictures;
  TextLayout textLayout;  // picks the font sizes (best fit memoised) with the same fonts
  CanvasLayout layout;
  SDL_Rect screenClip{};
  SDL_Rect currentClip{};
  std::string key;    // reused to build cache keys without allocating every frame
  VertexHelper mesh;  // reused for every image's mesh
  Frame next;         // the frame being planned
  Frame shown;        // the frame drawChanges drew last, which the target holds
  bool holdsShown = false;
  int idleWalks = 0;          // idle frames before prefetch looks for hidden pictures again
  std::uint64_t planned = 0;  // frames planned so far
  /// Where the texts of the first frame are kept for the next start, if anywhere.
  const RasterCache* firstTexts = nullptr;
  /// Texts of the first frame to keep, written when the next frame is planned rather than
  /// before the first one is shown.
  std::vector<std::pair<std::string, SurfacePtr>> textsToKeep;

  /// The steps of the current state, into `next`; makes the textures they need.
  void plan();
  /// Draws the steps of `next` that touch `region`, inside it.
  void run(const SDL_Rect& region);
  /// The rectangles where `next` draws differently from `shown`.
  std::vector<SDL_Rect> changes() const;
  void draw();
  std::vector<SDL_Rect> drawChanges(bool everything);

  /// Clears the cameras' viewports and lays the canvas out in the main one; false when the
  /// main camera draws no layer.
  bool clearCameras();
  SDL_Rect clipFor(const GameObject& object) const;
  void planImage(const Image& image, const Rect& world, Color tint, const SDL_Rect& clip);
  /// Where a picture is drawn in its image's rectangle (a preserved aspect centres it).
  static Rect fitted(const Image& image, float naturalWidth, float naturalHeight, const Rect& world);
  bool prefetch();
  /// True when a raster of the picture within a pixel of `width` x `height` is at hand.
  bool holds(const std::string& name, Picture& info, int width, int height);
  /// True when the mesh step just planned is drawn pixel for pixel, which may take moving
  /// its lower right corner by a pixel to its texture's size.
  bool drawnPixelForPixel(const Step& step, const TextureCache::Entry* texture);
  /// The picture's texture entry at the pixel size of `area`, or null (drawn as a plain rectangle).
  const TextureCache::Entry* pictureTexture(const std::string& name, Picture& info, const Rect& area);
  const TextureCache::Entry* raster(const std::string& name, Picture& info, int width, int height);
  Picture& picture(const std::string& name);
  void planText(const Text& text, const Rect& world, const SDL_FRect& rect, const SDL_Rect& clip);
  /// The texture of a picture made at run time, kept until its pixels change.
  const TextureCache::Entry* spriteTexture(const Texture2D& texture);
  /// The texture of a label with the sizes of `box` (before any best fit), made once: in
  /// the first frame read back from `firstTexts` when an earlier start kept it there.
  const TextureCache::Entry* labelTexture(const Text& text, TextLayout::Choice box, int align);
  SurfacePtr renderText(const std::string& text, bool bold, int size, int wrapWidth, int align);
  void setClip(const SDL_Rect& clip);
  /// Writes the texts waiting in `textsToKeep`.
  void keepTexts();
};

void Renderer::Impl::keepTexts() {
  for (const auto& [identity, raster] : textsToKeep) firstTexts->store("text", identity, *raster);
  textsToKeep.clear();
}

bool Renderer::Impl::Frame::sameStep(std::size_t i, const Frame& other, std::size_t j) const {
  const Step& a = steps[i];
  const Step& b = other.steps[j];
  auto sameColor = [](SDL_Color x, SDL_Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; };
  if (a.kind != b.kind || !sameRect(a.clip, b.clip) || !sameRect(a.bounds, b.bounds) || !sameColor(a.color, b.color) ||
      !sameRect(a.where, b.where) || a.textureId != b.textureId || a.copied != b.copied ||
      a.vertexCount != b.vertexCount || a.indexCount != b.indexCount) {
    return false;
  }
  return std::memcmp(vertices.data() + a.firstVertex, other.vertices.data() + b.firstVertex,
                     a.vertexCount * sizeof(SDL_Vertex)) == 0 &&
         std::equal(indices.begin() + static_cast<std::ptrdiff_t>(a.firstIndex),
                    indices.begin() + static_cast<std::ptrdiff_t>(a.firstIndex + a.indexCount),
                    other.indices.begin() + static_cast<std::ptrdiff_t>(b.firstIndex));
}

void Renderer::Impl::plan() {
  next.clear();
  next.screen = {0, 0, Screen::width(), Screen::height()};
  keepTexts();
  const bool drawsInterface = clearCameras();
  for (GameObject* object : drawsInterface ? Raycaster::drawOrder() : std::vector<GameObject*>{}) {
    auto* image = object->GetComponent<Image>();
    auto* text = object->GetComponent<Text>();
    bool showsImage = image && image->enabled();
    bool showsText = text && text->enabled() && !text->text.empty();
    if (!showsImage && !showsText) continue;
    SDL_Rect clip = clipFor(*object);
    if (clip.w <= 0 || clip.h <= 0) continue;
    const Rect world = object->transform().worldRect();
    if (showsImage) {
      // The image's own colour is in its mesh; the button's state tints the whole of it.
      auto* button = object->GetComponent<Button>();
      planImage(*image, world, button && button->image() == image ? button->currentColor() : Color::white(), clip);
    }
    if (showsText) planText(*text, world, layout.toPixels(world), clip);
  }
  textures.endFrame(kMaxIdleFrames);
  fonts.endFrame(kMaxIdleFrames);
  ++planned;
}

void Renderer::Impl::setClip(const SDL_Rect& clip) {
  if (sameRect(clip, currentClip)) return;
  currentClip = clip;
  SDL_RenderSetClipRect(target, &clip);
}

void Renderer::Impl::run(const SDL_Rect& region) {
  for (const Step& step : next.steps) {
    if (!overlaps(step.bounds, region)) continue;
    setClip(intersection(step.clip, region));
    switch (step.kind) {
      case Step::Kind::Clear:
      case Step::Kind::Fill:
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(target, step.color.r, step.color.g, step.color.b, step.color.a);
        SDL_RenderFillRect(target, &step.where);
        break;
      case Step::Kind::Mesh:
        if (step.texture) {
          // The colours come from the vertices alone.
          SDL_SetTextureColorMod(step.texture, 255, 255, 255);
          SDL_SetTextureAlphaMod(step.texture, 255);
          SDL_SetTextureBlendMode(step.texture, step.copied ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        } else {
          SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
        }
        SDL_RenderGeometry(target, step.texture, next.vertices.data() + step.firstVertex,
                           static_cast<int>(step.vertexCount), next.indices.data() + step.firstIndex,
                           static_cast<int>(step.indexCount));
        break;
      case Step::Kind::Text:
        SDL_SetTextureColorMod(step.texture, step.color.r, step.color.g, step.color.b);
        SDL_SetTextureAlphaMod(step.texture, step.color.a);
        SDL_RenderCopy(target, step.texture, nullptr, &step.where);
        break;
    }
  }
}

std::vector<SDL_Rect> Renderer::Impl::changes() const {
  if (!holdsShown || !sameRect(shown.screen, next.screen)) return {next.screen};
  const std::size_t before = shown.steps.size(), now = next.steps.size();
  // The steps alike at both ends; in between, pairs of steps, or every step when some came or went.
  std::size_t first = 0;
  while (first < before && first < now && next.sameStep(first, shown, first)) ++first;
  std::size_t last = 0;
  while (last < before - first && last < now - first && next.sameStep(now - 1 - last, shown, before - 1 - last)) {
    ++last;
  }
  std::vector<SDL_Rect> changed;
  const std::size_t oldMiddle = before - first - last, newMiddle = now - first - last;
  for (std::size_t i = 0; i < std::max(oldMiddle, newMiddle); ++i) {
    const bool paired = oldMiddle == newMiddle;
    if (paired && next.sameStep(first + i, shown, first + i)) continue;
    if (i < oldMiddle) changed.push_back(shown.steps[first + i].bounds);
    if (i < newMiddle) changed.push_back(next.steps[first + i].bounds);
  }
  for (SDL_Rect& r : changed) r = intersection(r, next.screen);
  return merged(std::move(changed));
}

void Renderer::Impl::draw() {
  plan();
  currentClip = {-1, -1, -1, -1};
  run(next.screen);
  SDL_RenderSetClipRect(target, nullptr);
}

std::vector<SDL_Rect> Renderer::Impl::drawChanges(bool everything) {
  plan();
  std::vector<SDL_Rect> changed = changes();
  if (everything && !changed.empty()) changed.assign(1, next.screen);
  // A region takes in whole every step that must be drawn whole; it may then touch more.
  for (bool grew = true; grew;) {
    grew = false;
    for (SDL_Rect& region : changed) {
      for (const Step& step : next.steps) {
        if (!step.wholeOnly || !overlaps(step.bounds, region)) continue;
        const SDL_Rect both = bounding(region, step.bounds);
        if (sameRect(both, region)) continue;
        region = both;
        grew = true;
      }
    }
    if (grew) changed = merged(std::move(changed));
  }
  currentClip = {-1, -1, -1, -1};
  for (const SDL_Rect& region : changed) run(region);
  SDL_RenderSetClipRect(target, nullptr);
  std::swap(shown, next);
  holdsShown = true;
  return changed;
}

bool Renderer::Impl::clearCameras() {
  // Each camera clears its viewport, lowest depth first; the lowest clears the whole screen.
  const std::vector<Camera*> cameras = Camera::allCameras();
  const Color first = cameras.empty() ? kNoCameraColor : cameras.front()->backgroundColor;
  Step clear;
  clear.kind = Step::Kind::Clear;
  clear.clip = clear.bounds = clear.where = next.screen;
  clear.color = {channel(first.r), channel(first.g), channel(first.b), 255};
  next.steps.push_back(clear);
  for (std::size_t i = 1; i < cameras.size(); ++i) {
    const Color own = cameras[i]->backgroundColor;
    Step fill;
    fill.kind = Step::Kind::Fill;
    fill.clip = next.screen;
    fill.where = toSdl(CanvasSpace::pixelsOf(cameras[i]->rect));
    fill.bounds = intersection(fill.where, next.screen);
    fill.color = {channel(own.r), channel(own.g), channel(own.b), 255};
    next.steps.push_back(fill);
  }

  // The interface is drawn by the main camera (or, without one, over the whole screen),
  // inside the viewport the canvas space follows.
  Camera* main = Camera::main();
  const Rect viewport = CanvasSpace::viewportPixels();
  layout = {CanvasSpace::scaleFactor(), viewport.x, viewport.y, CanvasSpace::size().y};
  screenClip = toSdl(viewport);
  return !main || main->cullingMask != 0;
}

SDL_Rect Renderer::Impl::clipFor(const GameObject& object) const {
  SDL_Rect clip = screenClip;
  for (const GameObject* up = object.parent(); up; up = up->parent()) {
    if (!up->GetComponent<ScrollRect>()) continue;
    clip = intersection(clip, snapped(layout.toPixels(up->transform().worldRect())));
  }
  return clip;
}

Rect Renderer::Impl::fitted(const Image& image, float naturalWidth, float naturalHeight, const Rect& world) {
  if (!image.preserveAspect || naturalWidth <= 0 || naturalHeight <= 0) return world;
  Rect area = world;
  float scale = std::min(world.width / naturalWidth, world.height / naturalHeight);
  area.width = naturalWidth * scale;
  area.height = naturalHeight * scale;
  area.x = world.x + (world.width - area.width) / 2;
  area.y = world.y + (world.height - area.height) / 2;
  return area;
}

bool Renderer::Impl::prefetch() {
  if (idleWalks > 0) {
    --idleWalks;
    return false;
  }
  bool made = false, waiting = false;
  std::function<void(GameObject&)> visit = [&](GameObject& object) {
    for (std::size_t i = 0; i < object.childCount() && !made; ++i) visit(object.child(i));
    if (made) return;
    const Image* image = object.GetComponent<Image>();
    if (!image || image->sprite.name.empty() || image->sprite.texture) return;
    Picture& info = picture(image->sprite.name);
    if (!info.usable || !info.vector) return;
    const Rect world = object.transform().worldRect();
    if (world.width <= 0 || world.height <= 0) return;
    const Rect area = fitted(*image, info.natural.width, info.natural.height, world);
    const SDL_Rect pixels = snapped(layout.toPixels(area));
    if (pixels.w <= 0 || pixels.h <= 0 || holds(image->sprite.name, info, pixels.w, pixels.h)) return;
    // Rasterised aside, then read back from the cache folder in a later frame.
    if (!RasterWorker::done(info.file, pixels.w, pixels.h)) {
      RasterWorker::request(info.file, info.natural, pixels.w, pixels.h, RasterCache::shared().folder());
      waiting = true;
      return;
    }
    raster(image->sprite.name, info, pixels.w, pixels.h);
    made = true;
  };
  Engine::forEachLoadedRoot([&](GameObject& root) {
    if (!made) visit(root);
  });
  // Nothing left to make: look again in a while (new objects, a resized screen).
  if (!made && !waiting) idleWalks = kIdleWalksSkipped;
  return made || waiting;
}

bool Renderer::Impl::holds(const std::string& name, Picture& info, int width, int height) {
  for (const SDL_Point& held : info.rasters) {
    if (std::abs(held.x - width) > 1 || std::abs(held.y - height) > 1) continue;
    key.assign("svg:")
        .append(name)
        .append(":")
        .append(std::to_string(held.x))
        .append("x")
        .append(std::to_string(held.y));
    if (textures.find(key)) return true;
  }
  return false;
}

void Renderer::Impl::planImage(const Image& image, const Rect& world, Color tint, const SDL_Rect& clip) {
  if (tint.a <= 0 || world.width <= 0 || world.height <= 0) return;
  const Sprite& sprite = image.sprite;
  // A texture made at run time shows the sprite's rectangle of it; otherwise the picture of
  // the assets named by the sprite, whole.
  const Texture2D* made = sprite.texture.get();
  Rect part{0, 0, 1, 1};  // the sprite's rectangle as a part of its texture (0..1, origin lower left)
  float naturalWidth = 0, naturalHeight = 0;
  Picture* info = nullptr;
  if (made) {
    const float width = static_cast<float>(made->width()), height = static_cast<float>(made->height());
    const float left = std::clamp(sprite.rect.x, 0.0f, width), bottom = std::clamp(sprite.rect.y, 0.0f, height);
    const float right = std::clamp(sprite.rect.x + sprite.rect.width, left, width);
    const float top = std::clamp(sprite.rect.y + sprite.rect.height, bottom, height);
    part = {left / width, bottom / height, (right - left) / width, (top - bottom) / height};
    naturalWidth = right - left;
    naturalHeight = top - bottom;
    if (naturalWidth <= 0 || naturalHeight <= 0) made = nullptr;
  } else if (!sprite.name.empty()) {
    info = &picture(sprite.name);
    if (!info->usable) info = nullptr;
    if (info) {
      naturalWidth = info->natural.width;
      naturalHeight = info->natural.height;
    }
  }
  const Rect area = (info || made) ? fitted(image, naturalWidth, naturalHeight, world) : world;
  const TextureCache::Entry* texture =
      made ? spriteTexture(*made) : info ? pictureTexture(sprite.name, *info, area) : nullptr;
  if (texture && !texture->texture) texture = nullptr;
  image.buildMesh(mesh, area);
  if (mesh.currentIndexCount() == 0) return;

  Step step;
  step.kind = Step::Kind::Mesh;
  step.clip = clip;
  step.texture = texture ? texture->texture : nullptr;
  step.textureId = texture ? texture->id : 0;
  step.firstVertex = next.vertices.size();
  step.vertexCount = mesh.vertices().size();
  step.firstIndex = next.indices.size();
  step.indexCount = mesh.indices().size();
  bool seen = false;
  float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
  for (const UIVertex& v : mesh.vertices()) {
    // Whole pixels keep the edges of rectangles crisp, as pictures are rasterised for them.
    SDL_FPoint at{std::round(layout.left + v.position.x * layout.scale),
                  std::round(layout.top + (layout.canvasHeight - v.position.y) * layout.scale)};
    SDL_Color color{channel(v.color.r / 255.0f * tint.r), channel(v.color.g / 255.0f * tint.g),
                    channel(v.color.b / 255.0f * tint.b), channel(v.color.a / 255.0f * tint.a)};
    const float u = part.x + v.uv0.x * part.width, w = part.y + v.uv0.y * part.height;
    next.vertices.push_back({at, color, {u, 1 - w}});
    seen = seen || color.a > 0;
    left = std::min(left, at.x), right = std::max(right, at.x);
    top = std::min(top, at.y), bottom = std::max(bottom, at.y);
  }
  if (!seen) {  // wholly transparent
    next.vertices.resize(step.firstVertex);
    return;
  }
  next.indices.insert(next.indices.end(), mesh.indices().begin(), mesh.indices().end());
  step.wholeOnly = !drawnPixelForPixel(step, texture);
  step.copied = !step.wholeOnly && texture && texture->opaque && next.vertices[step.firstVertex].color.a == 255;
  if (!step.wholeOnly) {
    const SDL_Vertex* v = next.vertices.data() + step.firstVertex;
    for (int i = 0; i < 4; ++i) right = std::max(right, v[i].position.x), bottom = std::max(bottom, v[i].position.y);
  }
  // A pixel around the triangles' box, for the rasteriser's rounding.
  const SDL_Rect box{static_cast<int>(std::floor(left)) - 1, static_cast<int>(std::floor(top)) - 1,
                     static_cast<int>(std::ceil(right) - std::floor(left)) + 2,
                     static_cast<int>(std::ceil(bottom) - std::floor(top)) + 2};
  step.bounds = intersection(box, clip);
  if (step.bounds.w > 0 && step.bounds.h > 0) next.steps.push_back(step);
}

bool Renderer::Impl::drawnPixelForPixel(const Step& step, const TextureCache::Entry* texture) {
  // One rectangle of one colour, its texture (if any) mapped whole and as large as it.
  if (step.vertexCount != 4 || step.indexCount != 6) return false;
  SDL_Vertex* v = next.vertices.data() + step.firstVertex;
  float left = v[0].position.x, right = left, top = v[0].position.y, bottom = top;
  for (int i = 0; i < 4; ++i) {
    const SDL_Color& c = v[i].color;
    if (c.r != v[0].color.r || c.g != v[0].color.g || c.b != v[0].color.b || c.a != v[0].color.a) return false;
    left = std::min(left, v[i].position.x), right = std::max(right, v[i].position.x);
    top = std::min(top, v[i].position.y), bottom = std::max(bottom, v[i].position.y);
  }
  for (int i = 0; i < 4; ++i) {
    const bool onSide = v[i].position.x == left || v[i].position.x == right;
    const bool onEdge = v[i].position.y == top || v[i].position.y == bottom;
    if (!onSide || !onEdge) return false;
    if (texture) {
      const float u = v[i].position.x == left ? 0.0f : 1.0f, w = v[i].position.y == top ? 0.0f : 1.0f;
      if (v[i].tex_coord.x != u || v[i].tex_coord.y != w) return false;
    }
  }
  if (!texture) return true;
  const float width = static_cast<float>(texture->width), height = static_cast<float>(texture->height);
  if (std::abs(right - left - width) > 1 || std::abs(bottom - top - height) > 1) return false;
  // A raster a pixel off the rectangle (made for the picture a pixel larger or smaller) is
  // drawn at its own size rather than stretched by a pixel.
  for (int i = 0; i < 4; ++i) {
    if (v[i].position.x == right) v[i].position.x = left + width;
    if (v[i].position.y == bottom) v[i].position.y = top + height;
  }
  return true;
}

const TextureCache::Entry* Renderer::Impl::spriteTexture(const Texture2D& texture) {
  key.assign("texture:").append(std::to_string(texture.id())).append(":").append(std::to_string(texture.revision()));
  const TextureCache::Entry* entry = textures.find(key);
  if (!entry) {
    const auto& pixels = texture.pixels();
    const bool opaque = texture.format() == Texture2D::Format::RGB24;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.data()), texture.width(),
                                                          texture.height(), texture.bytesPerPixel() * 8,
                                                          texture.width() * texture.bytesPerPixel(),
                                                          opaque ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32),
                       SDL_FreeSurface);
    entry = textures.insert(key, surface.get());
  }
  if (entry->texture) {
    SDL_SetTextureScaleMode(entry->texture, texture.filterMode == Texture2D::FilterMode::Point ? SDL_ScaleModeNearest
                                                                                               : SDL_ScaleModeLinear);
  }
  return entry;
}

Renderer::Impl::Picture& Renderer::Impl::picture(const std::string& name) {
  if (auto found = pictures.find(name); found != pictures.end()) return found->second;
  Picture info;
  info.file = Resources::picturePath(name);
  if (info.file.empty()) {
    warnPictureOnce(name, "is missing from the assets");
  } else if (auto natural = PictureLoader::naturalSize(info.file)) {
    info.usable = true;
    info.vector = PictureLoader::isVector(info.file);
    info.natural = *natural;
  } else {
    warnPictureOnce(name, std::string("cannot be read (") + SDL_GetError() + ")");
  }
  return pictures.emplace(name, std::move(info)).first->second;
}

const TextureCache::Entry* Renderer::Impl::pictureTexture(const std::string& name, Picture& info, const Rect& area) {
  SDL_Rect pixels = snapped(layout.toPixels(area));
  if (pixels.w <= 0 || pixels.h <= 0) return nullptr;
  return raster(name, info, pixels.w, pixels.h);
}

const TextureCache::Entry* Renderer::Impl::raster(const std::string& name, Picture& info, int width, int height) {
  // Bitmaps have one texture, scaled when drawn.
  if (!info.vector) {
    key.assign("bitmap:").append(name);
    if (const TextureCache::Entry* entry = textures.find(key)) return entry;
    SurfacePtr surface = PictureLoader::load(info.file, info.natural, width, height);
    if (!surface) warnPictureOnce(name, std::string("cannot be read (") + SDL_GetError() + ")");
    return textures.insert(key, surface.get(), true);
  }
  // Vector pictures are rasterised at the pixel size they are shown at, once: a picture
  // one pixel off that size (a moving picture's rounding) is drawn from the same raster.
  auto rasterKey = [&](SDL_Point size) -> const std::string& {
    key.assign("svg:").append(name).append(":").append(std::to_string(size.x)).append("x").append(
        std::to_string(size.y));
    return key;
  };
  for (auto held = info.rasters.begin(); held != info.rasters.end();) {
    if (std::abs(held->x - width) > 1 || std::abs(held->y - height) > 1) {
      ++held;
    } else if (const TextureCache::Entry* entry = textures.find(rasterKey(*held))) {
      return entry;
    } else {
      held = info.rasters.erase(held);  // freed by the cache meanwhile
    }
  }
  SurfacePtr surface = PictureLoader::load(info.file, info.natural, width, height);
  if (!surface) warnPictureOnce(name, std::string("cannot be read (") + SDL_GetError() + ")");
  info.rasters.push_back({width, height});
  return textures.insert(rasterKey({width, height}), surface.get(), true);
}

SurfacePtr Renderer::Impl::renderText(const std::string& text, bool bold, int size, int wrapWidth, int align) {
  TTF_Font* font = fonts.font(text, bold, size);
  if (!font) return {nullptr, SDL_FreeSurface};
  TTF_SetFontWrappedAlign(font, align);
  // Drawn in white: the label's colour is applied as a tint, so colour fades reuse it.
  const std::string broken = TextLayout::withWordBreaks(font, text, wrapWidth);
  return {TTF_RenderUTF8_Blended_Wrapped(font, broken.c_str(), SDL_Color{255, 255, 255, 255},
                                         static_cast<Uint32>(std::max(wrapWidth, 0))),
          SDL_FreeSurface};
}

const TextureCache::Entry* Renderer::Impl::labelTexture(const Text& text, TextLayout::Choice box, int align) {
  key.assign("text:")
      .append(text.bold ? "b:" : "r:")
      .append(std::to_string(box.fontPixels))
      .append(text.bestFit ? ":fit " + std::to_string(box.minFontPixels) + ":" : ":")
      .append(std::to_string(box.wrapWidth))
      .append(":")
      .append(std::to_string(box.boxWidth))
      .append("x")
      .append(std::to_string(box.boxHeight))
      .append(":")
      .append(std::to_string(align))
      .append(":")
      .append(text.text);
  if (const TextureCache::Entry* entry = textures.find(key)) return entry;
  // The first frame of a start shows what the last start showed first: its texts come back
  // from the cache folder, with no font opened and nothing laid out.
  std::string identity;
  SurfacePtr surface(nullptr, SDL_FreeSurface);
  if (firstTexts && planned == 0) {
    identity = textIdentity(text.text, text.bold, key);
    if (!identity.empty()) surface = firstTexts->find("text", identity);
  }
  if (!surface) {
    const int size = textLayout.fit(text, box);
    surface = renderText(text.text, text.bold, size, box.wrapWidth, align);
    if (surface && !identity.empty()) {
      SurfacePtr kept(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
      if (kept) textsToKeep.emplace_back(std::move(identity), std::move(kept));
    }
  }
  return textures.insert(key, surface.get());
}

void Renderer::Impl::planText(const Text& text, const Rect& world, const SDL_FRect& rect, const SDL_Rect& clip) {
  if (text.color.a <= 0) return;
  const int align = TextLayout::wrappedAlign(text.alignment);
  const TextureCache::Entry* entry = labelTexture(text, textLayout.box(text, world, layout.scale), align);
  if (!entry || !entry->texture) return;

  float width = static_cast<float>(entry->width), height = static_cast<float>(entry->height);
  float x = rect.x;
  if (align == TTF_WRAPPED_ALIGN_CENTER) x = rect.x + (rect.w - width) / 2;
  if (align == TTF_WRAPPED_ALIGN_RIGHT) x = rect.x + rect.w - width;
  float y = rect.y;
  if (verticalAlign(text.alignment) == 1) y = rect.y + (rect.h - height) / 2;
  if (verticalAlign(text.alignment) == 2) y = rect.y + rect.h - height;
  Step step;
  step.kind = Step::Kind::Text;
  step.clip = clip;
  // Whole pixels keep the glyphs crisp.
  step.where = {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), entry->width, entry->height};
  step.bounds = intersection(step.where, clip);
  step.color = {channel(text.color.r), channel(text.color.g), channel(text.color.b), channel(text.color.a)};
  step.texture = entry->texture;
  step.textureId = entry->id;
  if (step.bounds.w > 0 && step.bounds.h > 0) next.steps.push_back(step);
}

Renderer::Renderer(SDL_Renderer* target) : impl_(std::make_unique<Impl>(target)) {}

Renderer::~Renderer() = default;

void Renderer::draw() { impl_->draw(); }

std::vector<SDL_Rect> Renderer::drawChanges(bool everything) { return impl_->drawChanges(everything); }

void Renderer::forgetShown() { impl_->holdsShown = false; }

bool Renderer::prefetch() { return impl_->prefetch(); }

void Renderer::keepFirstTexts(const RasterCache* texts) { impl_->firstTexts = texts; }

namespace {

/// The current state drawn offscreen by the software renderer into a fresh RGBA surface.
SurfacePtr renderOffscreen() {
  const int width = Screen::width(), height = Screen::height();
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  if (!surface) {
    Debug::LogError(std::string("Cannot make a picture for the screenshot: ") + SDL_GetError());
    return surface;
  }
  SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface.get());
  if (!software) {
    Debug::LogError(std::string("Cannot draw the screenshot: ") + SDL_GetError());
    return SurfacePtr(nullptr, SDL_FreeSurface);
  }
  {
    Renderer renderer(software);
    renderer.draw();
    SDL_RenderFlush(software);
  }
  SDL_DestroyRenderer(software);
  return surface;
}

}  // namespace

bool Renderer::renderToPng(const std::filesystem::path& file) {
  SurfacePtr surface = renderOffscreen();
  if (!surface) return false;
  Texture2D picture(surface->w, surface->h, Texture2D::Format::RGBA32);
  if (SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                        SDL_PIXELFORMAT_RGBA32, picture.pixels().data(), surface->w * 4) != 0) {
    Debug::LogError(std::string("Cannot read the drawn picture: ") + SDL_GetError());
    return false;
  }
  return savePng(picture, file);
}

bool Renderer::savePng(const Texture2D& picture, const std::filesystem::path& file) {
  const std::optional<std::string> png = picture.EncodeToPNG();
  if (!png) return false;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) {
    out.write(png->data(), static_cast<std::streamsize>(png->size()));
    out.close();
  }
  if (!out) {
    // A missing folder, a full disk: the file is not there whole, so it is not there at all.
    Debug::LogError("Cannot save the screenshot " + file.string() + ": " + std::strerror(errno));
    std::error_code ignored;
    if (std::filesystem::is_regular_file(file, ignored)) std::filesystem::remove(file, ignored);
    return false;
  }
  return true;
}

std::optional<Texture2D> Renderer::renderToPicture() {
  SurfacePtr surface = renderOffscreen();
  if (!surface) return std::nullopt;
  Texture2D picture(surface->w, surface->h);
  if (SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                        SDL_PIXELFORMAT_RGB24, picture.pixels().data(), surface->w * 3) != 0) {
    Debug::LogError(std::string("Cannot read the drawn picture: ") + SDL_GetError());
    return std::nullopt;
  }
  return picture;
}

}  // namespace engine
