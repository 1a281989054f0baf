#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine {

/// Textures made on one SDL renderer, kept by a key (a picture at a pixel size, a text at a
/// font size...) so that an unchanged frame makes none. Two kinds of entries: lasting ones
/// (pictures, slow to make) stay until the lasting ones together pass a budget, the least
/// recently used going first; the others (texts, quick to make) go once unused for a while,
/// or a few frames after their only frame (a running clock's texts, one a frame).
class TextureCache {
 public:
  static constexpr std::size_t kDefaultLastingBudget = 96u * 1024 * 1024;
  /// An entry used in a single frame goes this many frames after it.
  static constexpr std::uint64_t kSingleFrameLife = 4;

  struct Entry {
    SDL_Texture* texture = nullptr;  ///< null: making it failed (kept so it is not retried)
    int width = 0;
    int height = 0;
    std::uint64_t firstUsed = 0;
    std::uint64_t lastUsed = 0;
    bool lasting = false;
    /// Made from a surface with the blend mode none: it has no transparent pixel.
    bool opaque = false;
    /// Different for every texture the cache makes, so that it names what a texture holds.
    std::uint64_t id = 0;
  };

  explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// The entry for `key`, marked as used this frame; null when there is none.
  const Entry* find(const std::string& key);
  /// Makes a texture from `surface` (may be null: remembered as failed) and keeps it.
  const Entry* insert(const std::string& key, SDL_Surface* surface, bool lasting = false);
  /// Advances the cache's clock; now and then frees the entries not lasting that were unused
  /// for more than `maxIdleFrames` frames or used in one frame only, and lasting ones over
  /// the budget.
  void endFrame(std::uint64_t maxIdleFrames);
  void setLastingBudget(std::size_t bytes) { lastingBudget_ = bytes; }
  std::size_t size() const { return entries_.size(); }
  void clear();

 private:
  void trimLasting();

  SDL_Renderer* renderer_;
  std::unordered_map<std::string, Entry> entries_;
  std::uint64_t frame_ = 0;
  std::uint64_t made_ = 0;
  std::size_t lastingBudget_ = kDefaultLastingBudget;
};

}  // namespace engine
