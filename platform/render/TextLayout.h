#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/Math.h"
#include "platform/ui/Text.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontLibrary;

/// How a label's text is laid out on the screen: the pixel font size (after best fit), the
/// wrap width handed to SDL_ttf, the lines SDL_ttf breaks it into, the size of the surface
/// it renders, and whether all of it fits the label's rectangle. The renderer draws with
/// these numbers, so tests that ask here see what the player sees.
class TextLayout {
 public:
  /// One laid-out line: its text (with the delimiter that ended it) and its drawn width.
  struct Line {
    std::string text;
    int width = 0;
    /// SDL_ttf cut this line inside a word: the word is wider than the wrap width.
    bool cutsWord = false;
  };

  /// What a label needs to be drawn: pixel sizes, no measuring.
  struct Choice {
    int fontPixels = 1;
    int minFontPixels = 1;
    /// 0 for text on one line (line breaks in the text still count).
    int wrapWidth = 0;
    int boxWidth = 0;
    int boxHeight = 0;
  };

  /// The measured layout at the chosen size.
  struct Result {
    Choice choice;
    /// The size of the surface SDL_ttf renders (TTF_RenderUTF8_Blended_Wrapped).
    int width = 0;
    int height = 0;
    std::vector<Line> lines;
    bool fits = true;
    /// Index in `lines` of the first line that does not fit; -1 when the text fits.
    int overflowLine = -1;
    /// What does not fit: the word, the line, or the line that falls below the box, with
    /// the sizes; empty when the text fits.
    std::string overflow;
  };

  /// Uses a font library of its own.
  TextLayout();
  /// Shares `fonts` (the renderer's), which must outlive this layout.
  explicit TextLayout(FontLibrary& fonts);
  ~TextLayout();
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  /// Pixel sizes for `text` shown in `worldRect` (canvas units) at `canvasScale` pixels per
  /// canvas unit; the object's lossy scale applies to the font. Best-fit labels get the
  /// largest size, down to their minimum, at which the text fits (remembered).
  Choice choose(const Text& text, const Rect& worldRect, float canvasScale);
  /// The sizes `choose` starts from: the label's font size and box, before any best fit.
  Choice box(const Text& text, const Rect& worldRect, float canvasScale) const;
  /// The font size a label with this box is drawn at: for a best-fit label the largest one
  /// down to its minimum at which the text fits (remembered), else the box's own.
  int fit(const Text& text, const Choice& box);
  /// The full layout of `text` in `worldRect` at the size `choose` picks.
  Result layout(const Text& text, const Rect& worldRect, float canvasScale);

  /// Lays out `text` at exactly `fontPixels` with SDL_ttf's line breaking (`wrapWidth` 0: one
  /// line) and checks it against a box of `boxWidth` x `boxHeight` pixels.
  Result measure(std::string_view text, bool bold, int fontPixels, int wrapWidth, TextAnchor alignment, int boxWidth,
                 int boxHeight);

  /// The text as SDL_ttf should get it: scripts written without spaces between words
  /// (Thai) get line breaks at their word boundaries, so that they wrap like the others;
  /// any other text comes back as it is. `font` is the font it is drawn with.
  static std::string withWordBreaks(TTF_Font* font, std::string_view text, int wrapWidth);

  /// A size in canvas units as whole pixels, at least 1.
  static int pixels(float canvasUnits, float scale);
  /// SDL_ttf's TTF_WRAPPED_ALIGN_* value for an anchor's column.
  static int wrappedAlign(TextAnchor anchor);

  /// Remembered best-fit sizes.
  std::size_t memoSize() const { return fitted_.size(); }

 private:
  int fittedSize(const Text& text, const Choice& choice);

  std::unique_ptr<FontLibrary> own_;
  FontLibrary& fonts_;
  std::unordered_map<std::string, int> fitted_;
  std::string key_;
};

}  // namespace engine
