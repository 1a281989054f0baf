/*
 * Works out how a label's text breaks into lines, how large it is in pixels and whether it fits
 * its box. The box and nominal font size come first, then the size is chosen, and best fit
 * measures one candidate size after another until one fits. Measuring adds line feeds between Thai
 * words, splits the text as SDL_ttf would, and records the first reason it overflows. Chosen sizes
 * are kept in a memo shared by later calls, keyed by the values the search depends on.
 */
#include "platform/render/TextLayout.h"

#include <SDL_ttf.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/FontLibrary.h"

namespace engine {
namespace {

/// Remembered best-fit sizes before the memo is started afresh.
constexpr std::size_t kMaxFittedSizes = 4096;

bool isDelimiter(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

/// Bytes of the UTF-8 sequence starting at `text[at]` (1 for a stray byte), within the text.
std::size_t sequenceLength(std::string_view text, std::size_t at) {
  // The lead byte tells the length: 0xE0, which starts Thai letters, gives 3. The minimum below
  // keeps a sequence cut off at the end of the text from reaching past it.
  auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return std::min(length, text.size() - at);
}

bool isByteOrderMark(std::string_view text, std::size_t at, std::size_t length) {
  return length == 3 && text.compare(at, 3, "\xEF\xBB\xBF") == 0;
}

// A half-open byte range that keeps the delimiter it ended on; the next span begins where this one
// ends, so no byte is lost.
struct Span {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool cutsWord = false;
};

/// The lines SDL_ttf 2.20 makes of `text`: with a wrap width it asks how many characters fit
/// (TTF_MeasureUTF8) and goes back to the last space, tab, CR or LF among them, cutting the
/// word when there is none, and every CR or LF ends a line; without one only LF does.
std::vector<Span> breakLines(TTF_Font* font, const std::string& text, int wrapWidth) {
  std::vector<Span> spans;
  std::string_view all(text);
  std::size_t at = 0;
  std::string rest;
  // The body runs at least once, so empty text still gives one span, while a line feed at the very
  // end opens no further line.
  do {
    // -1 never equals `count`, so without a wrap width no character limit applies.
    int maxCount = -1;
    if (wrapWidth > 0) {
      int extent = 0;
      rest.assign(all.substr(at));
      TTF_MeasureUTF8(font, rest.c_str(), wrapWidth, &extent, &maxCount);
    }
    Span span{at, at, false};
    std::size_t savedAt = std::string_view::npos;
    int count = 0;
    bool delimited = false;
    while (at < all.size()) {
      std::size_t length = sequenceLength(all, at);
      char c = all[at];
      bool bom = isByteOrderMark(all, at, length);
      at += length;
      // A byte order mark is stepped over but not counted against the limit.
      if (bom) continue;
      ++count;
      bool delimiter = wrapWidth > 0 ? isDelimiter(c) : c == '\n';
      if (delimiter) {
        savedAt = at;
        delimited = true;
        if (c == '\n' || c == '\r') break;
      }
      if (count == maxCount) break;
    }
    // Text is left over, so the line goes back to just after its last delimiter. With room for 4
    // characters, "aa bb cc" stops at byte 4 and returns to 3, giving "aa ", then "bb ", then
    // "cc". A line that reached the end of the text is kept whole, even with spaces in it.
    if (at < all.size()) {
      if (delimited) {
        at = savedAt;
      } else {
        span.cutsWord = true;
      }
    }
    span.end = at;
    spans.push_back(span);
  } while (at < all.size());
  return spans;
}

/// The word of `text` around byte `at`: from the delimiter before it to the one after.
std::string wordAround(std::string_view text, std::size_t at) {
  std::size_t begin = at, end = at;
  while (begin > 0 && !isDelimiter(text[begin - 1])) --begin;
  while (end < text.size() && !isDelimiter(text[end])) ++end;
  return std::string(text.substr(begin, end - begin));
}

// Drops the trailing delimiters a span carries, so that a space at the break does not count
// towards the line's width.
std::string visible(std::string_view line) {
  std::size_t end = line.size();
  while (end > 0 && isDelimiter(line[end - 1])) --end;
  return std::string(line.substr(0, end));
}

std::string withoutLineFeed(std::string_view line) {
  return std::string(line.substr(0, !line.empty() && line.back() == '\n' ? line.size() - 1 : line.size()));
}

int widthOf(TTF_Font* font, const std::string& text) {
  if (text.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

}  // namespace

// `fonts_` is initialised from `*own_`, so `own_` has to be declared before it in the class.
TextLayout::TextLayout() : own_(std::make_unique<FontLibrary>()), fonts_(*own_) {}

TextLayout::TextLayout(FontLibrary& fonts) : fonts_(fonts) {}

TextLayout::~TextLayout() = default;

// Rounds to the nearest pixel and never below 1: 14 units at scale 1.5 give 21, and 0.2 gives 1.
int TextLayout::pixels(float canvasUnits, float scale) {
  return std::max(1, static_cast<int>(std::lround(canvasUnits * scale)));
}

// Only the column of the anchor matters: values 0, 3 and 6 align left, 1, 4 and 7 centre, the
// others right. Reordering the enumerators would break this.
int TextLayout::wrappedAlign(TextAnchor anchor) {
  switch (static_cast<int>(anchor) % 3) {
    case 0:
      return TTF_WRAPPED_ALIGN_LEFT;
    case 1:
      return TTF_WRAPPED_ALIGN_CENTER;
    default:
      return TTF_WRAPPED_ALIGN_RIGHT;
  }
}

TextLayout::Choice TextLayout::choose(const Text& text, const Rect& worldRect, float canvasScale) {
  Choice choice = box(text, worldRect, canvasScale);
  choice.fontPixels = fit(text, choice);
  return choice;
}

// The sign of the vertical scale is dropped, so a label mirrored by a scale of -1 keeps its font
// size.
TextLayout::Choice TextLayout::box(const Text& text, const Rect& worldRect, float canvasScale) const {
  // Labels scale with their objects, like the rectangles they sit in.
  float fontScale = canvasScale * std::fabs(text.transform().lossyScale().y);
  Choice choice;
  choice.fontPixels = pixels(static_cast<float>(text.fontSize), fontScale);
  choice.minFontPixels = pixels(static_cast<float>(text.minFontSize), fontScale);
  // The box does not depend on where the rectangle sits, so a label measures the same
  // wherever it is drawn.
  choice.boxWidth = std::max(0, static_cast<int>(std::lround(worldRect.width * canvasScale)));
  choice.boxHeight = std::max(0, static_cast<int>(std::lround(worldRect.height * canvasScale)));
  // 0 means no wrapping to the methods below, so a wrapped label in a box without width gets 1
  // instead.
  choice.wrapWidth = text.wrap ? std::max(1, choice.boxWidth) : 0;
  return choice;
}

int TextLayout::fit(const Text& text, const Choice& box) {
  return text.bestFit ? fittedSize(text, box) : box.fontPixels;
}

int TextLayout::fittedSize(const Text& text, const Choice& choice) {
  const int size = choice.fontPixels, smallest = choice.minFontPixels;
  // With no smaller size to try, or no text to measure, the nominal size stands.
  if (smallest >= size || text.text.empty()) return size;
  const int align = wrappedAlign(text.alignment);
  // Each value that can change the outcome must be in the key. The text comes last, so colons
  // inside it cannot be confused with the fields before it.
  key_.assign(std::to_string(size))
      .append(":")
      .append(std::to_string(smallest))
      .append(":")
      .append(std::to_string(choice.wrapWidth))
      .append(":")
      .append(std::to_string(choice.boxWidth))
      .append("x")
      .append(std::to_string(choice.boxHeight))
      .append(text.bold ? ":b:" : ":r:")
      .append(std::to_string(align))
      .append(":")
      .append(text.text);
  if (auto found = fitted_.find(key_); found != fitted_.end()) return found->second;
  // Starting afresh bounds the memory; it only costs measuring again.
  if (fitted_.size() >= kMaxFittedSizes) fitted_.clear();
  // The smallest size is the fallback and is not measured, so the result may still overflow. From
  // 20 down to 18, only 20 and 19 are tried.
  int chosen = smallest;
  for (int candidate = size; candidate > smallest; --candidate) {
    if (measure(text.text, text.bold, candidate, choice.wrapWidth, text.alignment, choice.boxWidth, choice.boxHeight)
            .fits) {
      chosen = candidate;
      break;
    }
  }
  // `key_` must still hold the key looked up above, so nothing called in the loop may change it.
  fitted_.emplace(key_, chosen);
  return chosen;
}

TextLayout::Result TextLayout::layout(const Text& text, const Rect& worldRect, float canvasScale) {
  Choice choice = choose(text, worldRect, canvasScale);
  Result result = measure(text.text, text.bold, choice.fontPixels, choice.wrapWidth, text.alignment, choice.boxWidth,
                          choice.boxHeight);
  // `measure` knows only the size it was given and reports it as the minimum too; this restores
  // the real choice.
  result.choice = choice;
  return result;
}

// Once `fits` is false the later checks are skipped, so `overflow` and `overflowLine` describe the
// first problem found: a cut word or wide line, then the total width, then the height.
TextLayout::Result TextLayout::measure(std::string_view text, bool bold, int fontPixels, int wrapWidth,
                                       TextAnchor alignment, int boxWidth, int boxHeight) {
  Result result;
  result.choice = {fontPixels, fontPixels, wrapWidth, boxWidth, boxHeight};
  if (text.empty()) return result;
  TTF_Font* font = fonts_.font(text, bold, fontPixels);
  if (!font) {
    result.fits = false;
    result.overflow = "no font for the text";
    return result;
  }
  // Span offsets refer to this copy, which may hold added line feeds, and not to `text`.
  const std::string whole = withWordBreaks(font, text, wrapWidth);
  int wholeWidth = 0, wholeHeight = 0;
  if (TTF_SizeUTF8(font, whole.c_str(), &wholeWidth, &wholeHeight) != 0 || wholeWidth == 0) {
    return result;  // SDL_ttf draws nothing for it
  }

  int widest = 0;
  for (const Span& span : breakLines(font, whole, wrapWidth)) {
    Line line;
    line.text = whole.substr(span.begin, span.end - span.begin);
    // On one line SDL_ttf measures a line without its LF but with anything else.
    line.width = widthOf(font, wrapWidth > 0 ? visible(line.text) : withoutLineFeed(line.text));
    line.cutsWord = span.cutsWord;
    widest = std::max(widest, line.width);
    if (result.fits && span.cutsWord) {
      result.fits = false;
      // The line is not stored yet, so the current count is its index.
      result.overflowLine = static_cast<int>(result.lines.size());
      result.overflow = "word wider than the box: " + wordAround(whole, span.end);
    } else if (result.fits && line.width > boxWidth) {
      result.fits = false;
      result.overflowLine = static_cast<int>(result.lines.size());
      result.overflow = "line wider than the box (" + std::to_string(line.width) + " > " + std::to_string(boxWidth) +
                        " px): " + visible(line.text);
    }
    result.lines.push_back(std::move(line));
  }

  const int count = static_cast<int>(result.lines.size());
  if (wrapWidth > 0) {
    // A single line that was not cut keeps its own width when aligned left.
    bool ownWidth = count <= 1 && wrappedAlign(alignment) == TTF_WRAPPED_ALIGN_LEFT;
    // With a wrap width of 200, a single left-aligned line of 80 px is 80 wide; centred, or with a
    // second line, the result is 200.
    result.width = ownWidth ? std::min(wrapWidth, wholeWidth) : wrapWidth;
  } else {
    result.width = count > 1 ? std::max(widest, 1) : wholeWidth;
  }
  const int lineSkip = TTF_FontLineSkip(font);
  // The first row takes the larger of text height and line skip, each further row one skip: 30 and
  // 28 over three lines give 30 + 56 = 86.
  const int rowHeight = std::max(wholeHeight, lineSkip);
  result.height = rowHeight + lineSkip * (count - 1);

  // Catches what the per-line checks let through, such as a centred label wrapped at 1 px in a box
  // 0 px wide.
  if (result.fits && result.width > boxWidth) {
    result.fits = false;
    result.overflowLine = 0;
    result.overflow =
        "text wider than the box (" + std::to_string(result.width) + " > " + std::to_string(boxWidth) + " px)";
  }
  if (result.fits && result.height > boxHeight) {
    int first = 0;
    while (first < count - 1 && rowHeight + lineSkip * first <= boxHeight) ++first;
    result.fits = false;
    result.overflowLine = first;
    result.overflow = "line " + std::to_string(first + 1) + " of " + std::to_string(count) + " below the box (" +
                      std::to_string(result.height) + " > " + std::to_string(boxHeight) +
                      " px): " + visible(result.lines[static_cast<std::size_t>(first)].text);
  }
  return result;
}

// Thai puts no spaces between words, so `breakLines` would cut inside them. ICU finds the allowed
// breaks, and a line feed goes in where the next piece would pass the wrap width.
std::string TextLayout::withWordBreaks(TTF_Font* font, std::string_view text, int wrapWidth) {
  if (wrapWidth <= 0 || !font || !FontLibrary::hasThai(text)) return std::string(text);
  // ICU's boundaries count UTF-16 units, not bytes, so pieces are taken from this string and
  // converted back to UTF-8.
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> words(icu::BreakIterator::createLineInstance(icu::Locale("th"), status));
  // Without a break iterator the text goes on unchanged.
  if (U_FAILURE(status) || !words) return std::string(text);
  words->setText(unicode);
  std::string out, line, piece;
  for (int32_t start = words->first(), end = words->next(); end != icu::BreakIterator::DONE;
       start = end, end = words->next()) {
    piece.clear();
    unicode.tempSubStringBetween(start, end).toUTF8String(piece);
    std::string candidate = line + piece;
    // A piece too wide by itself stays on its own line; without the empty test, a blank line would
    // come before it.
    if (!line.empty() && widthOf(font, visible(candidate)) > wrapWidth) {
      out += visible(line) + "\n";
      line = piece;
    } else {
      line = std::move(candidate);
    }
    // A break already in the text ends the line, so the width starts again from nothing.
    if (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
      out += line;
      line.clear();
    }
  }
  // The last line gets no line feed of its own.
  return out + line;
}

}  // namespace engine
