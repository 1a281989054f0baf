/*
 * Keeps textures by key, stamping each with the frame number whenever find or insert returns it.
 * endFrame advances that number and, every fourth frame, compares it with the stamps to free idle
 * entries before trimming the lasting ones to their budget. Returned pointers lead into the map,
 * so they hold only until their entry is erased.
 */
#include "platform/render/TextureCache.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

/// How often the cache looks for entries to free, in frames.
constexpr std::uint64_t kSweepEvery = 4;

// Four bytes a pixel: 100 x 50 gives 20000, a failed texture 0.
std::size_t bytesOf(const TextureCache::Entry& entry) {
  return static_cast<std::size_t>(entry.width) * static_cast<std::size_t>(entry.height) * 4;
}

}  // namespace

// Must run while the SDL renderer still exists: destroying that frees its textures too.
TextureCache::~TextureCache() { clear(); }

const TextureCache::Entry* TextureCache::find(const std::string& key) {
  auto found = entries_.find(key);
  if (found == entries_.end()) return nullptr;
  found->second.lastUsed = frame_;
  return &found->second;
}

const TextureCache::Entry* TextureCache::insert(const std::string& key, SDL_Surface* surface, bool lasting) {
  Entry entry;
  entry.firstUsed = entry.lastUsed = frame_;
  entry.lasting = lasting;
  entry.id = ++made_;
  if (surface) {
    entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (entry.texture) {
      SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
      entry.opaque = SDL_GetSurfaceBlendMode(surface, &blend) == 0 && blend == SDL_BLENDMODE_NONE;
      SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
      entry.width = surface->w;
      entry.height = surface->h;
    }
  }
  auto [slot, added] = entries_.try_emplace(key, entry);
  if (!added) {
    // try_emplace left the old entry in place; its texture would leak if merely overwritten.
    if (slot->second.texture) SDL_DestroyTexture(slot->second.texture);
    slot->second = entry;
  }
  return &slot->second;
}

void TextureCache::endFrame(std::uint64_t maxIdleFrames) {
  ++frame_;
  if (frame_ % kSweepEvery != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    const Entry& entry = it->second;
    const std::uint64_t idle = frame_ - entry.lastUsed;
    // Used in frame 10 only: the sweep at 12 sees idle 2, the one at 16 sees 6, which passes the
    // limit of 4.
    const bool singleFrame = entry.firstUsed == entry.lastUsed && idle > kSingleFrameLife;
    if (!entry.lasting && (idle > maxIdleFrames || singleFrame)) {
      if (entry.texture) SDL_DestroyTexture(entry.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  trimLasting();
}

// Runs after the clock has advanced, so the frame just ended is frame_ - 1. Its entries are passed
// over, and the total may stay above the budget.
void TextureCache::trimLasting() {
  std::size_t total = 0;
  for (const auto& [key, entry] : entries_) total += entry.lasting ? bytesOf(entry) : 0;
  if (total <= lastingBudget_) return;
  std::vector<std::pair<std::uint64_t, const std::string*>> byUse;
  for (const auto& [key, entry] : entries_) {
    // What the last frame drew stays, whatever the budget.
    if (entry.lasting && entry.lastUsed + 1 < frame_) byUse.emplace_back(entry.lastUsed, &key);
  }
  std::sort(byUse.begin(), byUse.end());
  for (const auto& [lastUsed, key] : byUse) {
    if (total <= lastingBudget_) break;
    auto it = entries_.find(*key);
    total -= bytesOf(it->second);
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    entries_.erase(it);
  }
}

void TextureCache::clear() {
  for (auto& [key, entry] : entries_) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  }
  entries_.clear();
}

}  // namespace engine
