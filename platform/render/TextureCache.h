#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine {

/// Textures made on one SDL renderer, kept by a key (a picture at a pixel size, a text at a
/// font size...) so that an unchanged frame makes none. Entries unused for a while are freed.
class TextureCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;  ///< null: making it failed (kept so it is not retried)
    int width = 0;
    int height = 0;
    std::uint64_t lastUsed = 0;
  };

  explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// The entry for `key`, marked as used this frame; null when there is none.
  const Entry* find(const std::string& key);
  /// Makes a texture from `surface` (may be null: remembered as failed) and keeps it.
  const Entry* insert(const std::string& key, SDL_Surface* surface);
  /// Advances the cache's clock; now and then frees the entries unused for more than
  /// `maxIdleFrames` frames.
  void endFrame(std::uint64_t maxIdleFrames);
  std::size_t size() const { return entries_.size(); }
  void clear();

 private:
  SDL_Renderer* renderer_;
  std::unordered_map<std::string, Entry> entries_;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
