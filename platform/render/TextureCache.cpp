#include "platform/render/TextureCache.h"

namespace engine {

TextureCache::~TextureCache() { clear(); }

const TextureCache::Entry* TextureCache::find(const std::string& key) {
  auto found = entries_.find(key);
  if (found == entries_.end()) return nullptr;
  found->second.lastUsed = frame_;
  return &found->second;
}

const TextureCache::Entry* TextureCache::insert(const std::string& key, SDL_Surface* surface) {
  Entry entry;
  entry.lastUsed = frame_;
  if (surface) {
    entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (entry.texture) {
      SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
      entry.width = surface->w;
      entry.height = surface->h;
    }
  }
  auto [slot, added] = entries_.try_emplace(key, entry);
  if (!added) {
    if (slot->second.texture) SDL_DestroyTexture(slot->second.texture);
    slot->second = entry;
  }
  return &slot->second;
}

void TextureCache::endFrame(std::uint64_t maxIdleFrames) {
  ++frame_;
  if (frame_ % 64 != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > maxIdleFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::clear() {
  for (auto& [key, entry] : entries_) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  }
  entries_.clear();
}

}  // namespace engine
