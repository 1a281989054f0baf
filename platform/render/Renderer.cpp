#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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
/// Clear colour when no camera is active.
constexpr Color kNoCameraColor{0.1f, 0.1f, 0.12f, 1};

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

  explicit Impl(SDL_Renderer* renderer) : target(renderer), textures(renderer), textLayout(fonts) {}

  SDL_Renderer* target;
  FontLibrary fonts;
  TextureCache textures;
  std::unordered_map<std::string, Picture> pictures;
  TextLayout textLayout;  // picks the font sizes (best fit memoised) with the same fonts
  CanvasLayout layout;
  SDL_Rect screenClip{};
  SDL_Rect currentClip{};
  std::string key;  // reused to build cache keys without allocating every frame
  VertexHelper mesh;                 // reused for every image's mesh
  std::vector<SDL_Vertex> vertices;  // the mesh in target pixels

  void draw();
  /// Clears the cameras' viewports and lays the canvas out in the main one; false when the
  /// main camera draws no layer.
  bool clearCameras();
  SDL_Rect clipFor(const GameObject& object) const;
  void setClip(const SDL_Rect& clip);
  void drawImage(const Image& image, const Rect& world, Color tint);
  /// The picture's texture at the pixel size of `area`, or null (drawn as a plain rectangle).
  SDL_Texture* pictureTexture(const std::string& name, Picture& info, const Rect& area);
  const TextureCache::Entry* raster(const std::string& name, Picture& info, int width, int height);
  void drawMesh(SDL_Texture* texture, Color tint);
  Picture& picture(const std::string& name);
  void drawText(const Text& text, const Rect& world, const SDL_FRect& rect);
  const TextureCache::Entry* textTexture(const std::string& text, bool bold, int size, int wrapWidth, int align);
  SurfacePtr renderText(const std::string& text, bool bold, int size, int wrapWidth, int align);
};

void Renderer::Impl::draw() {
  const bool drawsInterface = clearCameras();
  currentClip = {-1, -1, -1, -1};
  for (GameObject* object : drawsInterface ? Raycaster::drawOrder() : std::vector<GameObject*>{}) {
    auto* image = object->GetComponent<Image>();
    auto* text = object->GetComponent<Text>();
    bool showsImage = image && image->enabled();
    bool showsText = text && text->enabled() && !text->text.empty();
    if (!showsImage && !showsText) continue;
    SDL_Rect clip = clipFor(*object);
    if (clip.w <= 0 || clip.h <= 0) continue;
    setClip(clip);
    const Rect world = object->transform().worldRect();
    if (showsImage) {
      // The image's own colour is in its mesh; the button's state tints the whole of it.
      auto* button = object->GetComponent<Button>();
      drawImage(*image, world, button && button->image() == image ? button->currentColor() : Color::white());
    }
    if (showsText) drawText(*text, world, layout.toPixels(world));
  }
  SDL_RenderSetClipRect(target, nullptr);
  textures.endFrame(kMaxIdleFrames);
  fonts.endFrame(kMaxIdleFrames);
}

bool Renderer::Impl::clearCameras() {
  SDL_RenderSetClipRect(target, nullptr);
  SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
  // Each camera clears its viewport, lowest depth first; the lowest clears the whole screen.
  const std::vector<Camera*> cameras = Camera::allCameras();
  const Color first = cameras.empty() ? kNoCameraColor : cameras.front()->backgroundColor;
  SDL_SetRenderDrawColor(target, channel(first.r), channel(first.g), channel(first.b), 255);
  SDL_RenderClear(target);
  for (std::size_t i = 1; i < cameras.size(); ++i) {
    const Color own = cameras[i]->backgroundColor;
    const SDL_Rect pixels = toSdl(CanvasSpace::pixelsOf(cameras[i]->rect));
    SDL_SetRenderDrawColor(target, channel(own.r), channel(own.g), channel(own.b), 255);
    SDL_RenderFillRect(target, &pixels);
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

void Renderer::Impl::setClip(const SDL_Rect& clip) {
  if (sameRect(clip, currentClip)) return;
  currentClip = clip;
  SDL_RenderSetClipRect(target, &clip);
}

void Renderer::Impl::drawImage(const Image& image, const Rect& world, Color tint) {
  if (tint.a <= 0 || world.width <= 0 || world.height <= 0) return;
  Picture* info = image.sprite.name.empty() ? nullptr : &picture(image.sprite.name);
  if (info && !info->usable) info = nullptr;
  Rect area = world;
  if (info && image.preserveAspect) {
    float scale = std::min(world.width / info->natural.width, world.height / info->natural.height);
    area.width = info->natural.width * scale;
    area.height = info->natural.height * scale;
    area.x = world.x + (world.width - area.width) / 2;
    area.y = world.y + (world.height - area.height) / 2;
  }
  SDL_Texture* texture = info ? pictureTexture(image.sprite.name, *info, area) : nullptr;
  image.buildMesh(mesh, area);
  drawMesh(texture, tint);
}

void Renderer::Impl::drawMesh(SDL_Texture* texture, Color tint) {
  if (mesh.currentIndexCount() == 0) return;
  vertices.clear();
  bool seen = false;
  for (const UIVertex& v : mesh.vertices()) {
    // Whole pixels keep the edges of rectangles crisp, as pictures are rasterised for them.
    SDL_FPoint at{std::round(layout.left + v.position.x * layout.scale),
                  std::round(layout.top + (layout.canvasHeight - v.position.y) * layout.scale)};
    SDL_Color color{channel(v.color.r / 255.0f * tint.r), channel(v.color.g / 255.0f * tint.g),
                    channel(v.color.b / 255.0f * tint.b), channel(v.color.a / 255.0f * tint.a)};
    vertices.push_back({at, color, {v.uv0.x, 1 - v.uv0.y}});
    seen = seen || color.a > 0;
  }
  if (!seen) return;  // wholly transparent
  if (texture) {
    // The colours come from the vertices alone.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  } else {
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
  }
  SDL_RenderGeometry(target, texture, vertices.data(), static_cast<int>(vertices.size()), mesh.indices().data(),
                     mesh.currentIndexCount());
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
    warnPictureOnce(name, std::string("cannot be read (") + IMG_GetError() + ")");
  }
  return pictures.emplace(name, std::move(info)).first->second;
}

SDL_Texture* Renderer::Impl::pictureTexture(const std::string& name, Picture& info, const Rect& area) {
  SDL_Rect pixels = snapped(layout.toPixels(area));
  if (pixels.w <= 0 || pixels.h <= 0) return nullptr;
  return raster(name, info, pixels.w, pixels.h)->texture;
}

const TextureCache::Entry* Renderer::Impl::raster(const std::string& name, Picture& info, int width, int height) {
  // Bitmaps have one texture, scaled when drawn.
  if (!info.vector) {
    key.assign("bitmap:").append(name);
    if (const TextureCache::Entry* entry = textures.find(key)) return entry;
    SurfacePtr surface = PictureLoader::load(info.file, info.natural, width, height);
    if (!surface) warnPictureOnce(name, std::string("cannot be read (") + IMG_GetError() + ")");
    return textures.insert(key, surface.get());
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
  if (!surface) warnPictureOnce(name, std::string("cannot be read (") + IMG_GetError() + ")");
  info.rasters.push_back({width, height});
  return textures.insert(rasterKey({width, height}), surface.get());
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

const TextureCache::Entry* Renderer::Impl::textTexture(const std::string& text, bool bold, int size, int wrapWidth,
                                                       int align) {
  key.assign("text:")
      .append(bold ? "b:" : "r:")
      .append(std::to_string(size))
      .append(":")
      .append(std::to_string(wrapWidth))
      .append(":")
      .append(std::to_string(align))
      .append(":")
      .append(text);
  if (const TextureCache::Entry* entry = textures.find(key)) return entry;
  SurfacePtr surface = renderText(text, bold, size, wrapWidth, align);
  return textures.insert(key, surface.get());
}

void Renderer::Impl::drawText(const Text& text, const Rect& world, const SDL_FRect& rect) {
  if (text.color.a <= 0) return;
  TextLayout::Choice choice = textLayout.choose(text, world, layout.scale);
  int align = TextLayout::wrappedAlign(text.alignment);
  const TextureCache::Entry* entry = textTexture(text.text, text.bold, choice.fontPixels, choice.wrapWidth, align);
  if (!entry || !entry->texture) return;

  float width = static_cast<float>(entry->width), height = static_cast<float>(entry->height);
  float x = rect.x;
  if (align == TTF_WRAPPED_ALIGN_CENTER) x = rect.x + (rect.w - width) / 2;
  if (align == TTF_WRAPPED_ALIGN_RIGHT) x = rect.x + rect.w - width;
  float y = rect.y;
  if (verticalAlign(text.alignment) == 1) y = rect.y + (rect.h - height) / 2;
  if (verticalAlign(text.alignment) == 2) y = rect.y + rect.h - height;
  // Whole pixels keep the glyphs crisp.
  SDL_Rect where{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), entry->width, entry->height};
  SDL_SetTextureColorMod(entry->texture, channel(text.color.r), channel(text.color.g), channel(text.color.b));
  SDL_SetTextureAlphaMod(entry->texture, channel(text.color.a));
  SDL_RenderCopy(target, entry->texture, nullptr, &where);
}

Renderer::Renderer(SDL_Renderer* target) : impl_(std::make_unique<Impl>(target)) {}

Renderer::~Renderer() = default;

void Renderer::draw() { impl_->draw(); }

bool Renderer::renderToPng(const std::filesystem::path& file) {
  const int width = Screen::width(), height = Screen::height();
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  if (!surface) {
    Debug::LogError(std::string("Cannot make a picture for the screenshot: ") + SDL_GetError());
    return false;
  }
  SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface.get());
  if (!software) {
    Debug::LogError(std::string("Cannot draw the screenshot: ") + SDL_GetError());
    return false;
  }
  {
    Renderer renderer(software);
    renderer.draw();
    SDL_RenderFlush(software);
  }
  SDL_DestroyRenderer(software);
  if (IMG_SavePNG(surface.get(), file.c_str()) != 0) {
    Debug::LogError("Cannot save the screenshot " + file.string() + ": " + IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
