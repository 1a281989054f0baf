/*
 * Checks text layout against SDL_ttf itself: the size and lines TextLayout measures must match the
 * surface SDL_ttf renders from the same font, text and wrap width. The first fixture compares the
 * two over hand-picked strings and real questions, and covers the overflow report and Thai word
 * breaks. The second builds labels in a live scene to follow a font size from canvas units through
 * the scale factor to pixels, with best fit and its memo. One test goes on to the renderer and
 * compares the glyphs in a PNG with a direct SDL_ttf rendering.
 */
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/device/Screen.h"
#include "platform/engine/CanvasSpace.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "questions/QuestionPack.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/TestEnvironment.h"

using namespace engine;

namespace {

class TextLayoutTest : public KraspTest {
 protected:
  /// The surface SDL_ttf renders for the text, as the renderer asks for it.
  static SDL_Surface* render(FontLibrary& fonts, const std::string& text, bool bold, int pixels, int wrapWidth,
                             TextAnchor anchor) {
    TTF_Font* font = fonts.font(text, bold, pixels);
    if (!font) return nullptr;
    // The alignment is state kept in the TTF_Font, not an argument of the render call, so it has
    // to be set before each rendering; a font used earlier with another anchor would otherwise
    // keep that one.
    TTF_SetFontWrappedAlign(font, TextLayout::wrappedAlign(anchor));
    // SDL_ttf gets the text after the layout's own word breaks have gone in. Without them a Thai
    // line would be wrapped where SDL_ttf chooses and need not agree with the measured lines.
    const std::string broken = TextLayout::withWordBreaks(font, text, wrapWidth);
    // A wrap width of 0 makes SDL_ttf break at line feeds alone. The surface belongs to the
    // caller, who must free it.
    return TTF_RenderUTF8_Blended_Wrapped(font, broken.c_str(), SDL_Color{255, 255, 255, 255},
                                          static_cast<Uint32>(wrapWidth));
  }

  /// Checks that the measured layout has the size of the rendered surface and that its
  /// lines hold the whole text in order.
  static void expectSameAsRendered(FontLibrary& fonts, TextLayout& layout, const std::string& text, bool bold,
                                   int pixels, int wrapWidth, TextAnchor anchor) {
    SCOPED_TRACE("\"" + text + "\" at " + std::to_string(pixels) + " px, wrap " + std::to_string(wrapWidth));
    // The box of 10000 by 10000 is far larger than these texts need, so fitting plays no part and
    // just the size and the lines are compared.
    TextLayout::Result measured = layout.measure(text, bold, pixels, wrapWidth, anchor, 10000, 10000);
    SDL_Surface* surface = render(fonts, text, bold, pixels, wrapWidth, anchor);
    ASSERT_NE(surface, nullptr) << TTF_GetError();
    EXPECT_EQ(measured.width, surface->w);
    EXPECT_EQ(measured.height, surface->h);
    SDL_FreeSurface(surface);
    std::string joined;
    // The lines are joined with nothing between them, so the comparison holds only when they keep
    // their own spaces and line feeds: a text of two lines must come back with its line feed still
    // in it.
    for (const auto& line : measured.lines) joined += line.text;
    EXPECT_EQ(joined, TextLayout::withWordBreaks(fonts.font(text, bold, pixels), text, wrapWidth));
  }
};

TEST_F(TextLayoutTest, MeasuredSizeIsTheSizeSdlTtfRenders) {
  struct Case {
    std::string text;
    bool bold;
    int pixels, wrapWidth;
    TextAnchor anchor;
  };
  // Several texts appear with wrapping on and off because the two treat their characters
  // differently. Anchors vary because the alignment can change the width of the surface, not just
  // the place of the glyphs in it.
  const std::vector<Case> cases = {
      {"Krasp", true, 40, 0, TextAnchor::MiddleCenter},
      {"Krasp", false, 40, 300, TextAnchor::MiddleLeft},  // one short line aligned left: its own width
      {"Krasp", false, 40, 300, TextAnchor::MiddleCenter},
      {"The quick brown fox jumps over the lazy dog", false, 30, 200, TextAnchor::MiddleCenter},
      {"The quick brown fox jumps over the lazy dog", true, 30, 200, TextAnchor::UpperLeft},
      {"The quick brown fox jumps over the lazy dog", false, 30, 200, TextAnchor::LowerRight},
      {"Antidisestablishmentarianism is long", false, 30, 150, TextAnchor::MiddleCenter},  // cut inside a word
      {"First line\nsecond line", false, 24, 0, TextAnchor::MiddleCenter},
      {"First line\r\nsecond line\n\nfourth", false, 24, 400, TextAnchor::MiddleCenter},
      {"First line\r\nsecond line\n\nfourth", false, 24, 0, TextAnchor::MiddleCenter},
      {"A carriage\rreturn", false, 24, 0, TextAnchor::MiddleCenter},  // on one line CR is no break
      {"A carriage\rreturn", false, 24, 400, TextAnchor::MiddleCenter},
      {"Line feed at the end\n", false, 24, 400, TextAnchor::MiddleLeft},
      {"\nLine feed first", false, 24, 0, TextAnchor::MiddleCenter},
      {"Spaces   between    words and a tab\there", false, 26, 180, TextAnchor::MiddleCenter},
      {"Trailing spaces    ", false, 26, 120, TextAnchor::MiddleCenter},
      {"Какая самая длинная река в Европе и сколько в ней притоков?", false, 27, 470, TextAnchor::MiddleCenter},
      {"Wie viele Bundesländer hat die Bundesrepublik Deutschland?", true, 27, 300, TextAnchor::MiddleCenter},
      {"เมืองหลวงของฝรั่งเศสคือเมืองใด?", false, 27, 470, TextAnchor::MiddleCenter},
      {"เมืองหลวงของฝรั่งเศสคือเมืองใด? ไม่สามารถโหลดคำถามได้ กำลังกลับไปที่เมนู", false, 27, 250, TextAnchor::MiddleCenter},
      {"00:20:00", true, 25, 0, TextAnchor::MiddleCenter},
  };
  FontLibrary fonts;
  TextLayout layout(fonts);
  for (const Case& c : cases) expectSameAsRendered(fonts, layout, c.text, c.bold, c.pixels, c.wrapWidth, c.anchor);
}

TEST_F(TextLayoutTest, LinesBreakLikeSdlTtfForTheRealQuestions) {
  // Questions of three scripts wrapped at widths that make one, two and three lines.
  FontLibrary fonts;
  TextLayout layout(fonts);
  int checked = 0;
  for (const char* code : {"EN", "RU", "TH"}) {
    auto rows = QuestionPack::readRows(std::filesystem::path(KRASP_TEST_ASSETS) / (std::string(code) + ".zip"));
    ASSERT_FALSE(rows.empty()) << code;
    for (std::size_t i = 0; i < rows.size(); i += 3) {
      std::string question = QuestionPack::decipher(rows[i]).pregunta;
      for (int wrap : {470, 260, 140}) {
        expectSameAsRendered(fonts, layout, question, false, 27, wrap, TextAnchor::MiddleCenter);
        ++checked;
      }
    }
  }
  // Each sampled question adds three checks, so passing takes at least 102 of them, or 34
  // questions from the three packs together.
  EXPECT_GT(checked, 100);
}

TEST_F(TextLayoutTest, FitsOnlyWhenEveryLineAndWordIsInsideTheBox) {
  struct Case {
    const char* name;
    std::string text;
    int pixels, wrapWidth, boxWidth, boxHeight;
    bool fits;
    int overflowLine;
    std::string overflowMentions;  // part of the overflow note
  };
  const std::vector<Case> cases = {
      {"short text", "Yes", 30, 200, 200, 60, true, -1, ""},
      {"empty text", "", 30, 200, 200, 60, true, -1, ""},
      {"wrapped into the height", "The quick brown fox jumps", 20, 200, 200, 80, true, -1, ""},
      {"wrapped below the box", "The quick brown fox jumps over the lazy dog again", 30, 200, 200, 80, false, 2,
       "line 3 of"},
      {"a word wider than the box", "A supercalifragilistic word", 30, 150, 150, 400, false, 1, "supercalifragilistic"},
      {"one line too wide", "The quick brown fox", 30, 0, 150, 400, false, 0, "The quick brown fox"},
      {"one line that fits", "Fox", 30, 0, 150, 40, true, -1, ""},
      {"one line too tall", "Fox", 30, 0, 150, 20, false, 0, "line 1 of 1"},
      {"Thai without spaces wraps at its words", "เมืองหลวงของฝรั่งเศสคือเมืองใด", 27, 220, 220, 400, true, -1, ""},
      {"Thai wrapped below the box", "เมืองหลวงของฝรั่งเศสคือเมืองใด", 27, 220, 220, 60, false, 1, "line 2 of"},
  };
  TextLayout layout;
  for (const Case& c : cases) {
    TextLayout::Result r =
        layout.measure(c.text, false, c.pixels, c.wrapWidth, TextAnchor::MiddleCenter, c.boxWidth, c.boxHeight);
    EXPECT_EQ(r.fits, c.fits) << c.name << ": " << r.overflow;
    EXPECT_EQ(r.overflow.empty(), c.fits) << c.name;
    EXPECT_EQ(r.overflowLine, c.overflowLine) << c.name << ": " << r.overflow;
    // A case that fits has an empty overflowMentions, and a search for an empty string succeeds at
    // position 0, so this line needs no condition.
    EXPECT_NE(r.overflow.find(c.overflowMentions), std::string::npos) << c.name << ": " << r.overflow;
    for (const auto& line : r.lines) {
      // A word wider than the wrap width has to be cut, and lines that cut one are left out of the
      // width check. Cases with wrap width 0 have no width to keep.
      if (c.wrapWidth > 0 && !line.cutsWord) {
        EXPECT_LE(line.width, c.wrapWidth) << c.name << ": " << line.text;
      }
    }
  }
}

class LabelLayoutTest : public TextLayoutTest {
 protected:
  /// A label in a rectangle of `size` canvas units under a parent scaled by `parentScale`.
  Text& labelOf(const std::string& text, Vector2 size, float parentScale = 1) {
    SceneManager::registerScene("Labels", [](Scene& scene) {
      GameObject& root = scene.createRoot("Canvas");
      root.AddComponent<Canvas>();
      root.transform().stretch();
    });
    // The first call starts the scene and runs one frame. Later calls find the canvas and skip
    // this, so a label returned earlier is not lost to a restart.
    if (!GameObject::Find("Canvas")) {
      Engine::start("Labels");
      Engine::frame(1.0 / 60);
    }
    // The counter gives each parent its own name. The scale goes on this extra parent and not on
    // the label, which shows whether layout takes account of the transforms above it.
    GameObject& parent = GameObject::Find("Canvas")->addChild("Parent" + std::to_string(++made_));
    parent.transform().localScale = {parentScale, parentScale, 1};
    GameObject& object = parent.addChild("Label");
    object.transform().sizeDelta = size;
    Text& label = object.AddComponent<Text>();
    label.text = text;
    return label;
  }

 private:
  int made_ = 0;
};

TEST_F(LabelLayoutTest, BestFitPicksTheLargestSizeThatFitsDownToTheMinimum) {
  // At 540 by 960 pixels a canvas unit is half a pixel. The expected sizes below are worked out
  // with that factor, which is why the check on it is fatal.
  Screen::setSize(540, 960);
  const float scale = CanvasSpace::scaleFactor();
  ASSERT_FLOAT_EQ(scale, 0.5f);
  struct Case {
    const char* name;
    std::string text;
    Vector2 size;
    int fontSize, minFontSize;
    bool bestFit, wrap;
    float parentScale;
    int expectedPixels;  // 0: the largest fitting size, found by measuring every size
  };
  const std::string sentence = "The quick brown fox jumps over the lazy dog";
  // With the factor 0.5 a font size of 80 gives 40 pixels and a minimum of 40 gives 20. A minimum
  // of 60 over a size of 30 does not enlarge the text: 30 * 0.5 stays 15. A parent scaled by 0.5
  // halves once more, 80 * 0.5 * 0.5 = 20.
  const std::vector<Case> cases = {
      {"no best fit keeps the size", sentence, {400, 100}, 80, 20, false, true, 1, 40},
      {"text that fits keeps the size", "Fox", {400, 100}, 80, 20, true, true, 1, 40},
      {"shrinks a wrapped sentence", sentence, {400, 200}, 80, 10, true, true, 1, 0},
      {"shrinks one line", sentence, {600, 100}, 80, 10, true, false, 1, 0},
      {"stops at the minimum", sentence, {200, 40}, 80, 40, true, true, 1, 20},
      {"a minimum above the size keeps the size", sentence, {200, 40}, 30, 60, true, true, 1, 15},
      {"the object's scale applies to the font", "Fox", {400, 100}, 80, 20, false, true, 0.5f, 20},
  };
  for (const Case& c : cases) {
    Text& label = labelOf(c.text, c.size, c.parentScale);
    label.fontSize = c.fontSize;
    label.minFontSize = c.minFontSize;
    label.bestFit = c.bestFit;
    label.wrap = c.wrap;
    TextLayout layout;
    Rect world = label.transform().worldRect();
    TextLayout::Result r = layout.layout(label, world, scale);
    EXPECT_EQ(r.choice.boxWidth, static_cast<int>(c.size.x * c.parentScale * scale)) << c.name;
    EXPECT_EQ(r.choice.wrapWidth, c.wrap ? r.choice.boxWidth : 0) << c.name;
    int expected = c.expectedPixels;
    // Finds the answer the slow way, as a check on the layout's choice: sizes are tried from the
    // nominal one downwards and the first that fits is taken. For 80 and 10 units these are 40
    // down to 6 pixels, with 5 as the fallback when none fits. The parent's scale is not applied
    // here, so cases that expect 0 must keep it at 1.
    if (expected == 0) {
      int nominal = TextLayout::pixels(static_cast<float>(c.fontSize), scale);
      int smallest = TextLayout::pixels(static_cast<float>(c.minFontSize), scale);
      expected = smallest;
      for (int size = nominal; size > smallest; --size) {
        if (layout
                .measure(c.text, false, size, r.choice.wrapWidth, label.alignment, r.choice.boxWidth,
                         r.choice.boxHeight)
                .fits) {
          expected = size;
          break;
        }
      }
      EXPECT_LT(expected, nominal) << c.name << ": the case must need shrinking";
      EXPECT_TRUE(r.fits) << c.name << ": " << r.overflow;
    }
    EXPECT_EQ(r.choice.fontPixels, expected) << c.name;
  }
}

TEST_F(LabelLayoutTest, BestFitSizesAreRememberedPerTextAndBox) {
  Screen::setSize(540, 960);
  Text& label = labelOf("The quick brown fox jumps over the lazy dog", {400, 120});
  label.fontSize = 80;
  label.bestFit = true;
  label.minFontSize = 10;
  TextLayout layout;
  const Rect world = label.transform().worldRect();
  int first = layout.choose(label, world, 0.5f).fontPixels;
  // The number of remembered sizes shows whether work was repeated: it grows when a new
  // combination is measured and stands still when the answer comes from memory.
  EXPECT_EQ(layout.memoSize(), 1u);
  for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(layout.choose(label, world, 0.5f).fontPixels, first);
  EXPECT_EQ(layout.memoSize(), 1u) << "an unchanged label is not measured again";
  label.text = "Fox";
  EXPECT_GT(layout.choose(label, world, 0.5f).fontPixels, first);
  EXPECT_EQ(layout.memoSize(), 2u);
  label.bestFit = false;
  layout.choose(label, world, 0.5f);
  EXPECT_EQ(layout.memoSize(), 2u) << "a label without best fit needs no measuring";
}

TEST_F(LabelLayoutTest, RendererDrawsTheTextAtTheChosenSize) {
  // The drawn glyphs are as tall as SDL_ttf's rendering at the size the layout chose, and
  // clearly smaller than at the next larger size.
  Screen::setSize(540, 960);
  // The white background and the single label make the dark pixels of the picture the text's
  // alone. Anchors and pivot at 0 put the label's lower left corner at (100, 900), and its 500 by
  // 130 units come to 250 by 65 pixels.
  SceneManager::registerScene("Drawing", [](Scene& scene) {
    GameObject& eye = scene.createRoot("Main Camera");
    eye.tag = "MainCamera";
    eye.AddComponent<Camera>().backgroundColor = Color::white();
    GameObject& root = scene.createRoot("Canvas");
    root.AddComponent<Canvas>();
    root.transform().stretch();
    GameObject& object = root.addChild("Label");
    object.transform().anchorMin = object.transform().anchorMax = {0, 0};
    object.transform().pivot = {0, 0};
    object.transform().sizeDelta = {500, 130};
    object.transform().setAnchoredPosition({100, 900});
    Text& label = object.AddComponent<Text>();
    label.text = "The quick brown fox jumps over the lazy dog";
    label.fontSize = 90;
    label.minFontSize = 10;
    label.bestFit = true;
    label.alignment = TextAnchor::UpperLeft;
  });
  Engine::start("Drawing");
  Engine::frame(1.0 / 60);
  Text& label = *GameObject::Find("Label")->GetComponent<Text>();
  TextLayout layout;
  TextLayout::Result chosen = layout.layout(label, label.transform().worldRect(), CanvasSpace::scaleFactor());
  ASSERT_TRUE(chosen.fits) << chosen.overflow;
  // 45 is the size without shrinking, 90 units at a factor of 0.5.
  ASSERT_LT(chosen.choice.fontPixels, 45) << "the case must need shrinking";

  auto file = dataDir() / "label.png";
  ASSERT_TRUE(Renderer::renderToPng(file));
  auto shot = ScreenPixels::load(file);
  ASSERT_TRUE(shot.has_value());
  SDL_Rect drawn = shot->darkBounds({0, 0, Screen::width(), Screen::height()});

  FontLibrary fonts;
  auto inkHeight = [&](int pixels) {
    SDL_Surface* surface = render(fonts, label.text, false, pixels, chosen.choice.wrapWidth, TextAnchor::UpperLeft);
    // An expectation and not an assertion, since gtest's fatal assertions return without a value
    // and this lambda returns an int.
    EXPECT_NE(surface, nullptr);
    if (!surface) return 0;
    // White glyphs on a transparent surface: their ink is where the alpha is high, as the
    // dark pixels of black text on white are.
    SDL_Surface* opaque = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(opaque, nullptr, SDL_MapRGBA(opaque->format, 255, 255, 255, 255));
    // The colour modulation turns the white glyphs black and leaves their alpha alone, so blending
    // them onto the white surface gives black text on white, like the renderer's picture.
    SDL_SetSurfaceColorMod(surface, 0, 0, 0);
    SDL_BlitSurface(surface, nullptr, opaque, nullptr);
    ScreenPixels pixelsOf = ScreenPixels::fromSurface(opaque);
    int height = pixelsOf.darkBounds({0, 0, opaque->w, opaque->h}).h;
    SDL_FreeSurface(opaque);
    SDL_FreeSurface(surface);
    return height;
  };
  EXPECT_NEAR(drawn.h, inkHeight(chosen.choice.fontPixels), 1);
  EXPECT_GT(inkHeight(chosen.choice.fontPixels + 1), drawn.h) << "one size larger would not fit";
}

TEST_F(TextLayoutTest, ThaiBreaksBetweenWordsAndOtherScriptsAreLeftToSdlTtf) {
  FontLibrary fonts;
  const std::string thai = "เมืองหลวงของฝรั่งเศสคือเมืองใด";
  TTF_Font* font = fonts.font(thai, false, 27);
  ASSERT_NE(font, nullptr);
  std::string broken = TextLayout::withWordBreaks(font, thai, 150);
  EXPECT_NE(broken.find('\n'), std::string::npos) << "a long Thai line is broken";
  std::string rejoined;
  for (char c : broken) {
    if (c != '\n') rejoined += c;
  }
  EXPECT_EQ(rejoined, thai) << "only line breaks are added, at word boundaries";
  EXPECT_EQ(broken.find("ฝรั่\n"), std::string::npos) << "no break inside the word for France";
  EXPECT_EQ(TextLayout::withWordBreaks(font, thai, 0), thai) << "text on one line is not broken";
  const std::string latin = "The quick brown fox jumps over the lazy dog";
  // The Latin sentence is too long for 150 pixels as well and still comes back unchanged: breaking
  // at its spaces is left to SDL_ttf's own wrapping.
  EXPECT_EQ(TextLayout::withWordBreaks(fonts.font(latin, false, 27), latin, 150), latin);
}

}  // namespace
