#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

/// The bundled fonts, picked per text by script: SDL_ttf has no fallback, so a text with
/// Thai letters (U+0E00-U+0E7F) uses Garuda and every other text DejaVu Sans (Latin and
/// Cyrillic). Fonts are opened once per file and pixel size and closed when unused.
class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  /// True when the UTF-8 text holds a code point of the Thai block.
  static bool hasThai(std::string_view text);
  /// The font file name (in assets/fonts) that draws `text`.
  static std::string fileFor(std::string_view text, bool bold);

  /// The font for `text` at `pixelSize`; null when the font cannot be opened (said once).
  TTF_Font* font(std::string_view text, bool bold, int pixelSize);
  /// Advances the library's clock; now and then closes the fonts unused for more than
  /// `maxIdleFrames` frames.
  void endFrame(std::uint64_t maxIdleFrames);
  std::size_t openCount() const { return fonts_.size(); }

 private:
  struct Open {
    TTF_Font* font;
    std::uint64_t lastUsed;
  };
  std::map<std::pair<std::string, int>, Open> fonts_;
  std::set<std::string> failed_;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
