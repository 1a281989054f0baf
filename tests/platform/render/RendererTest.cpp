/*
 * Checks the drawn pixels of whole scenes: images, texts, effects, cameras, clipping and the reuse
 * of pictures and texts between frames. Most tests build a canvas with show, render it to a PNG
 * with shoot and read single pixels or count dark ones. Tests about reuse instead keep a renderer
 * alive on an off-screen surface and watch the rasterisation counter or the cache folder. Canvas
 * rectangles count upwards from the lower left corner on a 1080 x 1920 canvas, while pixels count
 * downwards from the top; at the usual 540 x 960 screen one pixel is two canvas units.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Debug.h"
#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "platform/engine/CanvasSpace.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/HeadlessBackend.h"
#include "platform/render/PictureLoader.h"
#include "platform/render/RasterCache.h"
#include "platform/render/Renderer.h"
#include "platform/ui/BaseMeshEffect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VertexHelper.h"
#include "tests/support/CanvasPlacement.h"
#include "tests/support/OffscreenTarget.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestPictures.h"

using namespace engine;

namespace {

/// A child filling its parent.
GameObject& filling(GameObject& parent, const std::string& name) {
  GameObject& object = parent.addChild(name);
  object.transform().stretch();
  return object;
}

// Without a sprite name the image is a flat rectangle of its colour. Callers that want a picture
// set the name on the returned image, whose colour then acts as a tint.
Image& plain(GameObject& object, Color color) {
  Image& image = object.AddComponent<Image>();
  image.color = color;
  return image;
}

// The default of 60 canvas units makes 30 pixels on the 540 x 960 screen.
Text& label(GameObject& object, const std::string& text, int size = 60) {
  Text& t = object.AddComponent<Text>();
  t.text = text;
  t.fontSize = size;
  return t;
}

// Alpha is not compared. The default tolerance of 3 allows for rounding in blending and tinting;
// checks next to an edge pass a wider one.
void expectColour(SDL_Color c, int r, int g, int b, const std::string& where, int tolerance = 3) {
  EXPECT_NEAR(c.r, r, tolerance) << where;
  EXPECT_NEAR(c.g, g, tolerance) << where;
  EXPECT_NEAR(c.b, b, tolerance) << where;
}

SDL_Color pixelAt(const ScreenPixels& shot, SDL_Point p) { return shot.at(p.x, p.y); }

constexpr Color kWhite{1, 1, 1, 1};

/// Colours the upper vertices of its element's mesh and, when asked, moves them down.
class TopColour : public BaseMeshEffect {
 public:
  Color32 top{0, 255, 0, 255};
  // Distance in canvas units; 0 leaves the shape as it is.
  float lower = 0;
  void ModifyMesh(VertexHelper& vh) override {
    std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);
    for (UIVertex& v : stream) {
      // The texture coordinate runs from 0 at the bottom to 1 at the top, so values over one half
      // pick out the upper corners without knowing the rectangle.
      if (v.uv0.y > 0.5f) {
        v.color = top;
        // Canvas y grows upwards, so subtracting moves the vertex down.
        v.position.y -= lower;
      }
    }
    // The old vertices have to go before the changed stream is added, or the untouched shape would
    // be drawn as well.
    vh.Clear();
    vh.AddUIVertexTriangleStream(stream);
  }
};
// The colour the screen clears to when no camera is active: (0.1, 0.1, 0.12).
constexpr int kNoCameraR = 26, kNoCameraB = 31;

class RendererTest : public KraspTest {
 protected:
  using Filler = std::function<void(GameObject& canvas)>;

  /// Starts a scene with a white-clearing main camera and a stretched canvas that `fill`
  /// populates, and runs one frame.
  void show(Filler fill, bool withCamera = true) {
    // The filler is captured by value, so the registered scene does not refer to the parameters of
    // show. What the filler itself captures by reference belongs to the test and must outlive the
    // scene's building.
    SceneManager::registerScene("Drawing", [fill, withCamera](Scene& scene) {
      if (withCamera) {
        GameObject& eye = scene.createRoot("Main Camera");
        eye.tag = "MainCamera";
        eye.AddComponent<Camera>().backgroundColor = kWhite;
      }
      GameObject& root = scene.createRoot("Canvas");
      root.AddComponent<Canvas>();
      root.transform().stretch();
      // Runs once the canvas is stretched over the screen, so that children are placed on a canvas
      // of its final shape.
      fill(root);
    });
    Engine::start("Drawing");
    Engine::frame(1.0 / 60);
  }

  ScreenPixels shoot(const std::string& name = "shot.png") {
    auto file = dataDir() / name;
    // Uses EXPECT because a fatal assertion cannot be used in a function that returns a value. On
    // failure an empty picture is returned and the test goes on.
    EXPECT_TRUE(Renderer::renderToPng(file));
    auto pixels = ScreenPixels::load(file);
    EXPECT_TRUE(pixels.has_value()) << IMG_GetError();
    return pixels ? *pixels : ScreenPixels{};
  }

  /// An assets folder of this test's own with the bundled fonts, for pictures made here.
  std::filesystem::path useOwnAssets() {
    auto assets = dataDir() / "assets";
    std::filesystem::create_directories(assets / "pictures");
    // The whole assets folder is replaced below, so the fonts are linked in; without them labels
    // in these tests would find no font.
    std::filesystem::create_directory_symlink(std::filesystem::path(KRASP_TEST_ASSETS) / "fonts", assets / "fonts");
    Application::Config config = Application::config();
    // Has to be set before show, since the pictures named in the scene are looked up in this
    // folder.
    config.assetsDir = assets;
    Application::configure(config);
    return assets / "pictures";
  }

  static int warningsAbout(const std::string& name) {
    int count = 0;
    for (const auto& entry : Debug::entries()) {
      // Counts log entries, not distinct messages, so a warning repeated on a later frame raises
      // the number.
      if (entry.severity == LogSeverity::Warning && entry.text.find(name) != std::string::npos) ++count;
    }
    return count;
  }
};

void writeFile(const std::filesystem::path& file, const std::string& content) {
  // The stream closes when the function returns, so the picture is complete before a scene draws
  // it.
  std::ofstream out(file, std::ios::binary);
  out << content;
}

/// 20 x 10: the left half blue, the right half green.
const char* const kHalvesSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10">)"
                               R"(<rect x="0" y="0" width="10" height="10" fill="#0000ff"/>)"
                               R"(<rect x="10" y="0" width="10" height="10" fill="#00ff00"/></svg>)";

TEST_F(RendererTest, PlainImagesFillTheirRectangleInDrawOrderAndBlendByAlpha) {
  // Red and green overlap from 300 to 500 in both directions, and the sample at 350 to 450 lies
  // inside that square. The veil stands apart so that it blends with the white background only.
  const Rect red{100, 200, 400, 300}, green{300, 300, 400, 300}, veil{100, 1200, 400, 300};
  show([&](GameObject& canvas) {
    plain(placeAt(canvas, "Red", red), {1, 0, 0, 1});
    plain(placeAt(canvas, "Green", green), {0, 1, 0, 1});  // later in draw order: on top
    plain(placeAt(canvas, "Veil", veil), {0, 0, 1, 0.5f});
  });
  ScreenPixels shot = shoot();
  SDL_Rect r = ScreenPixels::pixelsOf(red);
  // Near the lower left corner of red, about canvas point (110, 210), which green does not reach.
  expectColour(shot.at(r.x + 5, r.y + r.h - 5), 255, 0, 0, "inside the red rectangle");
  expectColour(shot.at(r.x - 3, r.y + r.h - 5), 255, 255, 255, "left of the red rectangle");
  expectColour(shot.at(r.x + 5, r.y + r.h + 3), 255, 255, 255, "below the red rectangle");
  expectColour(pixelAt(shot, ScreenPixels::centreOf({350, 350, 100, 100})), 0, 255, 0, "where green covers red");
  // Half of the white remains in red and green, 0.5 x 255 = 128 rounded, while blue stays full.
  expectColour(pixelAt(shot, ScreenPixels::centreOf(veil)), 128, 128, 255, "half-transparent blue over white");
}

TEST_F(RendererTest, LabelDrawsDarkGlyphsInsideItsPanelAndBoldIsHeavier) {
  const Rect regularPanel{100, 1000, 880, 200}, boldPanel{100, 600, 880, 200};
  Text* bold = nullptr;
  show([&](GameObject& canvas) {
    // Black around the panels makes a misplaced panel visible as dark pixels inside the area that
    // is counted.
    GameObject& dark = placeAt(canvas, "Backdrop", {0, 0, 1080, 1920});
    plain(dark, {0, 0, 0, 1});
    plain(placeAt(canvas, "Panel", regularPanel), kWhite);
    label(filling(*canvas.FindChild("Panel"), "Label"), "Defuse the bomb");
    plain(placeAt(canvas, "BoldPanel", boldPanel), kWhite);
    bold = &label(filling(*canvas.FindChild("BoldPanel"), "Label"), "Defuse the bomb");
    bold->bold = true;
  });
  ScreenPixels shot = shoot();
  SDL_Rect panel = ScreenPixels::pixelsOf(regularPanel);
  int regularInk = shot.countDark(panel);
  EXPECT_GT(regularInk, 300) << "the label's glyphs are dark on the white panel";
  // Leaves out one pixel on each side, so the black backdrop showing at a rounded panel edge is
  // not taken for ink.
  SDL_Rect inner{panel.x + 1, panel.y + 1, panel.w - 2, panel.h - 2};
  SDL_Rect ink = shot.darkBounds(inner);
  EXPECT_GT(ink.w, panel.w / 3) << "a whole line of text";
  EXPECT_LT(ink.h, panel.h / 2) << "one line of 30 pixels";
  int boldInk = shot.countDark(ScreenPixels::pixelsOf(boldPanel));
  // Integer arithmetic for at least 15 percent more ink; both panels are the same size and hold
  // the same text.
  EXPECT_GT(boldInk, regularInk * 115 / 100) << "bold glyphs have thicker strokes";
}

TEST_F(RendererTest, ButtonImageTakesTheTintOfTheButtonState) {
  struct Case {
    const char* name;
    std::function<void(Button&)> setUp;
    int brightness;  // over the black backdrop
  };
  // Over black, the brightness is tint times alpha times 255. Pressed gives 0.78 x 255 = 199,
  // disabled 0.78 x 0.5 x 255 = 100 rounded, and a multiplier of 0.5 on both colour and alpha 0.25
  // x 255 = 64 rounded.
  const std::vector<Case> cases = {
      {"normal", [](Button&) {}, 255},
      {"pressed", [](Button& b) { b.pointerDown(); }, 199},
      {"disabled", [](Button& b) { b.interactable = false; }, 100},            // 0.78 at half alpha
      {"multiplied", [](Button& b) { b.colors.colorMultiplier = 0.5f; }, 64},  // colour and alpha halved
  };
  std::vector<Button*> buttons;
  show([&](GameObject& canvas) {
    plain(placeAt(canvas, "Backdrop", {0, 0, 1080, 1920}), {0, 0, 0, 1});
    for (std::size_t i = 0; i < cases.size(); ++i) {
      GameObject& object = placeAt(canvas, cases[i].name, {100, 200 + 300 * static_cast<float>(i), 400, 200});
      plain(object, kWhite);
      // Pushed in the order of the cases, so the same index finds the button, its case and its
      // place on the canvas. The pointers stay usable as the scene keeps its components.
      buttons.push_back(&object.AddComponent<Button>());
    }
    // An image below a disabled button is not the button's image: it keeps its own colour.
    plain(placeAt(*canvas.FindChild("disabled"), "Icon", {350, 150, 50, 50}), kWhite);
  });
  // States are changed after the scene has run a frame and without running another, so the shot
  // must read the button's state at the time of drawing.
  for (std::size_t i = 0; i < cases.size(); ++i) cases[i].setUp(*buttons[i]);
  ScreenPixels shot = shoot();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Covers 20 to 220 across and 20 to 120 up inside the button, clear of the icon that begins at
    // 350 across and 150 up.
    SDL_Rect area = ScreenPixels::pixelsOf({120, 220 + 300 * static_cast<float>(i), 200, 100});
    EXPECT_NEAR(shot.brightness(area), cases[i].brightness, 3) << cases[i].name;
  }
  // The icon's rectangle is relative to its parent, so the button's place on the canvas is added.
  // Index 2 is the disabled case.
  Rect disabled = buttons[2]->transform().worldRect();
  SDL_Point icon = ScreenPixels::centreOf({disabled.x + 350, disabled.y + 150, 50, 50});
  expectColour(pixelAt(shot, icon), 255, 255, 255, "image below the disabled button");
  EXPECT_EQ(buttons[0]->state(), Button::State::Normal) << "drawing changes no state";
}

TEST_F(RendererTest, ThaiLabelIsDrawnWithTheThaiFont) {
  // Without Thai glyphs every letter would be the same empty box (or nothing), so two
  // different Thai words of the same length would look alike.
  const Rect panel{40, 800, 1000, 300};
  Text* thai = nullptr;
  show([&](GameObject& canvas) { thai = &label(placeAt(canvas, "Thai", panel), "กขคงจ", 120); });
  ScreenPixels first = shoot("first.png");
  // Only the letters change; place, size and colour stay, so a difference between the two shots
  // can come only from the glyphs.
  thai->text = "ฮอษศว";
  ScreenPixels second = shoot("second.png");
  SDL_Rect area = ScreenPixels::pixelsOf(panel);
  EXPECT_GT(first.countDark(area), 200);
  EXPECT_GT(second.countDark(area), 200);
  EXPECT_FALSE(first.sameIn(second, area)) << "different Thai letters draw different glyphs";
}

TEST_F(RendererTest, AlignmentPlacesTheTextInsideItsRectangle) {
  const Rect panel{100, 700, 800, 400};  // 400 x 200 pixels
  Text* text = nullptr;
  show([&](GameObject& canvas) {
    text = &label(placeAt(canvas, "Label", panel), "Krasp", 60);
    // Wrapping is off so that the single short word is placed as one line whatever the anchor.
    text->wrap = false;
  });
  SDL_Rect box = ScreenPixels::pixelsOf(panel);
  for (int anchor = 0; anchor < 9; ++anchor) {
    // The nine anchors run row by row from the upper left, so the remainder by 3 is the column and
    // the quotient the row. Anchor 5 gives column 2 and row 1: right edge, middle height.
    text->alignment = static_cast<TextAnchor>(anchor);
    ScreenPixels shot = shoot("align" + std::to_string(anchor) + ".png");
    SDL_Rect ink = shot.darkBounds(box);
    ASSERT_GT(ink.w, 0) << "anchor " << anchor;
    int column = anchor % 3, row = anchor / 3;
    std::string where = "anchor " + std::to_string(anchor);
    // Distance from where the anchor puts the text: its edge or its middle. Above and below
    // the glyphs the line keeps room for accents and descenders.
    int across[] = {ink.x - box.x, std::abs(ink.x + ink.w / 2 - (box.x + box.w / 2)), box.x + box.w - (ink.x + ink.w)};
    // Three distances are worked out for each direction, from the near edge, the middle and the
    // far edge, and only the one belonging to the anchor is checked. A negative edge distance
    // means the glyphs stick out of the rectangle.
    int down[] = {ink.y - box.y, std::abs(ink.y + ink.h / 2 - (box.y + box.h / 2)), box.y + box.h - (ink.y + ink.h)};
    EXPECT_GE(across[column], 0) << where;
    EXPECT_LE(across[column], 6) << where;
    EXPECT_GE(down[row], 0) << where;
    // The limit is wider than the 6 pixels allowed across because the line's box reaches above and
    // below the letters that are drawn.
    EXPECT_LE(down[row], 14) << where;
  }
}

TEST_F(RendererTest, WrapBreaksLinesInsideTheRectangleAndBestFitShrinksToFit) {
  const Rect box{300, 800, 400, 200};  // 200 x 100 pixels
  const std::string sentence = "The quick brown fox jumps over the lazy dog";
  struct Case {
    const char* name;
    bool wrap, bestFit;
    int minFontSize;
    bool inside;  // every glyph lies inside the rectangle
    bool severalLines;
  };
  // Font size 80 is 40 pixels, far too large for 43 characters in a 200 x 100 pixel box. Either
  // wrapping or shrinking has to act, and the four cases take each alone, both and neither.
  const std::vector<Case> cases = {
      {"wrapped", true, false, 20, false, true},     // 40-pixel lines overflow downwards
      {"one line", false, false, 20, false, false},  // overflows sideways
      {"best fit", true, true, 10, true, true},
      {"best fit on one line", false, true, 10, true, false},
  };
  Text* text = nullptr;
  show([&](GameObject& canvas) {
    text = &label(placeAt(canvas, "Label", box), sentence, 80);
    text->alignment = TextAnchor::UpperLeft;
  });
  SDL_Rect pixels = ScreenPixels::pixelsOf(box);
  // Ink is searched over the whole screen, since glyphs that overflow the box are just what two of
  // the cases expect.
  SDL_Rect everything{0, 0, Screen::width(), Screen::height()};
  for (const Case& c : cases) {
    text->wrap = c.wrap;
    text->bestFit = c.bestFit;
    text->minFontSize = c.minFontSize;
    ScreenPixels shot = shoot(std::string(c.name) + ".png");
    SDL_Rect ink = shot.darkBounds(everything);
    ASSERT_GT(ink.w, 0) << c.name;
    // All four sides are needed: the unwrapped line leaves the box sideways while the wrapped
    // lines leave it at the bottom.
    bool inside = ink.x >= pixels.x && ink.y >= pixels.y && ink.x + ink.w <= pixels.x + pixels.w &&
                  ink.y + ink.h <= pixels.y + pixels.h;
    EXPECT_EQ(inside, c.inside) << c.name;
    if (c.wrap) {
      EXPECT_LE(ink.x + ink.w, pixels.x + pixels.w) << c.name << ": wrapped lines stay in the width";
    }
    // One line of this sentence is under 40 pixels tall at any of these sizes.
    EXPECT_EQ(ink.h > 45, c.severalLines) << c.name;
  }
}

TEST_F(RendererTest, BestFitStopsAtTheMinimumSize) {
  // At half scale the box is 200 x 30 pixels, so even the smaller minimum below cannot make the
  // sentence fit and the fit ends at its limit.
  const Rect box{300, 800, 400, 60};  // far too small for the sentence
  Text* text = nullptr;
  show([&](GameObject& canvas) {
    text = &label(placeAt(canvas, "Label", box), "The quick brown fox jumps over the lazy dog", 80);
    text->alignment = TextAnchor::UpperLeft;
    text->bestFit = true;
  });
  SDL_Rect everything{0, 0, Screen::width(), Screen::height()};
  text->minFontSize = 40;
  // Measured over the whole screen because text held at its minimum size runs out of the box. The
  // same sentence at 40, 60 and an unfitted 80 must give heights in that order.
  int atForty = shoot("forty.png").darkBounds(everything).h;
  text->minFontSize = 60;
  int atSixty = shoot("sixty.png").darkBounds(everything).h;
  text->bestFit = false;
  int unfitted = shoot("unfitted.png").darkBounds(everything).h;
  EXPECT_GT(atForty, 0);
  EXPECT_LT(atForty, atSixty) << "a smaller minimum lets it shrink further";
  EXPECT_LT(atSixty, unfitted) << "it still shrinks down to the minimum";
}

TEST_F(RendererTest, TextColourAndAlphaTintTheGlyphs) {
  const Rect box{100, 800, 880, 300};
  Text* text = nullptr;
  show([&](GameObject& canvas) { text = &label(placeAt(canvas, "Label", box), "HHHH", 200); });
  SDL_Rect area = ScreenPixels::pixelsOf(box);
  text->color = {0, 0, 0, 0.5f};
  ScreenPixels grey = shoot("grey.png");
  // Half black over white comes to about 128. A threshold of 110 must therefore find nothing,
  // while 140 catches the strokes.
  EXPECT_EQ(grey.countDark(area, 110), 0) << "half-transparent black on white is no darker than mid grey";
  EXPECT_GT(grey.countDark(area, 140), 100);
  text->color = {1, 0, 0, 1};
  ScreenPixels red = shoot("red.png");
  // Changing only the colour leaves the glyphs in place, so the ink found in the grey shot also
  // locates the letters in the red one.
  SDL_Rect ink = grey.darkBounds(area, 140);
  SDL_Color middle = red.at(ink.x + 2, ink.y + ink.h / 2);  // on the first H's left stem
  // The wide tolerance allows for a smoothed edge two pixels into the stem.
  expectColour(middle, 255, 0, 0, "red glyph", 40);
}

TEST_F(RendererTest, SvgPictureIsRasterisedSharplyAtItsDrawnSizeAndTinted) {
  auto pictures = useOwnAssets();
  writeFile(pictures / "halves.svg", kHalvesSvg);
  // At 400 x 200 pixels the 20 x 10 picture is enlarged twenty times, which makes the difference
  // between redrawing the vector and scaling pixels plain to see.
  const Rect plainRect{100, 1000, 800, 400}, tintedRect{100, 400, 800, 400};  // 400 x 200 pixels
  show([&](GameObject& canvas) {
    Image& a = plain(placeAt(canvas, "Plain", plainRect), kWhite);
    a.sprite.name = "halves";
    Image& b = plain(placeAt(canvas, "Tinted", tintedRect), {0.5f, 0.5f, 0.5f, 1});
    b.sprite.name = "halves";
  });
  ScreenPixels shot = shoot();
  SDL_Rect p = ScreenPixels::pixelsOf(plainRect);
  // The colours meet at 10 of 20 units, hence in the middle column of the drawn rectangle.
  int middle = p.x + p.w / 2, row = p.y + p.h / 2;
  expectColour(shot.at(p.x + 10, row), 0, 0, 255, "left half");
  expectColour(shot.at(p.x + p.w - 10, row), 0, 255, 0, "right half");
  // Scaled up from its 20 x 10 pixels the edge would blur over some twenty pixels.
  expectColour(shot.at(middle - 3, row), 0, 0, 255, "just left of the edge", 8);
  expectColour(shot.at(middle + 3, row), 0, 255, 0, "just right of the edge", 8);
  SDL_Rect t = ScreenPixels::pixelsOf(tintedRect);
  // Tint multiplies each channel: 0.5 x 255 = 128 rounded for the blue half, and the same for
  // green below.
  expectColour(shot.at(t.x + 10, t.y + t.h / 2), 0, 0, 128, "tinted left half");
  expectColour(shot.at(t.x + t.w - 10, t.y + t.h / 2), 0, 128, 0, "tinted right half");
}

TEST_F(RendererTest, APictureIsRasterisedOncePerPixelSizeAndKept) {
  Image* wire = nullptr;
  // 33 x 143 pixels: the 160 x 700 wire fitted by its aspect, a pixel short of one side.
  show([&](GameObject& canvas) {
    wire = &plain(placeAt(canvas, "Wire", {100, 100, 66, 290}), kWhite);
    wire->sprite.name = "wire_red";
    wire->preserveAspect = true;
  });
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, Screen::width(), Screen::height(), 32, SDL_PIXELFORMAT_RGBA32),
                     SDL_FreeSurface);
  // The test keeps one renderer over many draws, since the question is which rasters it still
  // holds from the frames before.
  SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface.get());
  ASSERT_NE(software, nullptr);
  {
    Renderer renderer(software);
    // Applies a change, draws once and returns how many rasterisations that cost. The difference
    // is used because the counter is never set back between the steps.
    auto rasterisedBy = [&](const std::function<void()>& change) {
      const std::uint64_t before = PictureLoader::rasterisations();
      // The change is drawn without an engine frame between, so the renderer works from the
      // transform as it now stands.
      change();
      renderer.draw();
      return PictureLoader::rasterisations() - before;
    };
    EXPECT_EQ(rasterisedBy([] {}), 1u) << "drawn once, its aspect read from what it declares";
    EXPECT_EQ(rasterisedBy([] {}), 0u) << "the next frame draws the raster it made";
    std::uint64_t moving = 0;
    for (int step = 1; step <= 10; ++step) {
      // A third of a pixel a frame: the rounded rectangle is now and then a pixel wider.
      moving += rasterisedBy([&] { wire->transform().setAnchoredPosition({100 + step * 0.7f, 100 + step * 0.7f}); });
    }
    EXPECT_EQ(moving, 0u) << "a pixel's difference is drawn from the same raster";
    // 132 x 580 canvas units make a box of 66 x 290 pixels, too far from the raster held for it to
    // be reused.
    EXPECT_EQ(rasterisedBy([&] { wire->transform().sizeDelta = {132, 580}; }), 1u) << "twice the size";
    // Going back costs nothing only if the larger raster did not push out the smaller one.
    EXPECT_EQ(rasterisedBy([&] { wire->transform().sizeDelta = {66, 290}; }), 0u) << "back to a size it holds";
  }
  // Comes after the inner scope has ended, as the Renderer uses this SDL renderer and has to be
  // gone before it.
  SDL_DestroyRenderer(software);
}

TEST_F(RendererTest, TheFirstFramesTextsAreKeptAndComeBackAtTheNextStart) {
  // A label, and a best-fit one that must shrink to fit its box.
  const Rect plainPanel{100, 600, 880, 200}, fittedPanel{100, 1000, 400, 100};
  Text* changing = nullptr;
  show([&](GameObject& canvas) {
    plain(placeAt(canvas, "Backdrop", {0, 0, 1080, 1920}), kWhite);
    label(placeAt(canvas, "Plain", plainPanel), "Defuse the bomb");
    changing = &label(placeAt(canvas, "Fitted", fittedPanel), "The quick brown fox jumps over the lazy dog", 80);
    // The box is 200 x 50 pixels and the text asks for 40-pixel letters, so the size has to be
    // searched for. A kept entry must lead back to the size that search found.
    changing->bestFit = true;
    changing->minFontSize = 10;
  });
  const RasterCache texts(dataDir() / "texts");
  // Lists the files anew at each call, and gives an empty list while the folder does not exist.
  auto entries = [&] {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(texts.folder(), error)) found.push_back(entry.path());
    return found;
  };
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, Screen::width(), Screen::height(), 32, SDL_PIXELFORMAT_RGBA32),
                     SDL_FreeSurface);
  std::size_t writtenByTheFirstFrame = 0;
  /// The first frame of a start: a renderer of its own, keeping its first texts or not,
  /// then (unless the start ends there) a second frame with another text.
  auto firstFrame = [&](bool keeps, bool endsThere = false) {
    // A new SDL renderer and a new Renderer for each call stand for a program start: textures from
    // the call before are gone, and only the folder can carry texts over.
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface.get());
    EXPECT_NE(software, nullptr);
    ScreenPixels shot;
    {
      Renderer renderer(software);
      if (keeps) renderer.keepFirstTexts(&texts);
      renderer.draw();
      // Counted between the two draws, because texts are written only after the first frame has
      // been drawn.
      writtenByTheFirstFrame = entries().size();
      // Taken before the second draw puts the other text on the same surface.
      shot = ScreenPixels::fromSurface(surface.get());
      if (!endsThere) {
        changing->text = "Cut the red wire";
        renderer.draw();
        // Put back so that the next simulated start opens with the same first frame.
        changing->text = "The quick brown fox jumps over the lazy dog";
      }
    }
    SDL_DestroyRenderer(software);
    return shot;
  };

  // Drawn without keeping, as the reference for ink and as proof that the folder stays untouched
  // unless asked for.
  const ScreenPixels offscreen = firstFrame(false);
  EXPECT_TRUE(entries().empty()) << "a renderer not asked keeps nothing";
  const ScreenPixels first = firstFrame(true);
  EXPECT_EQ(writtenByTheFirstFrame, 0u) << "kept after the first frame is shown, not before";
  ASSERT_EQ(entries().size(), 2u) << "the two texts of the first frame, and not the one drawn later";
  const int plainInk = first.countDark(ScreenPixels::pixelsOf(plainPanel));
  const int fittedInk = first.countDark(ScreenPixels::pixelsOf(fittedPanel));
  EXPECT_GT(plainInk, 300);
  EXPECT_GT(fittedInk, 100);
  EXPECT_EQ(offscreen.countDark(ScreenPixels::pixelsOf(plainPanel)), plainInk) << "drawn alike either way";

  // A start that ends after its first frame keeps its texts too.
  std::filesystem::remove_all(texts.folder());
  // With no second draw, the end of the Renderer is the last chance to write the two texts.
  firstFrame(true, true);
  EXPECT_EQ(entries().size(), 2u);

  const ScreenPixels again = firstFrame(true);
  EXPECT_EQ(again.countDark(ScreenPixels::pixelsOf(plainPanel)), plainInk) << "read back as kept";
  // The fitted text must come back at the same size; another font size would change its amount of
  // ink.
  EXPECT_EQ(again.countDark(ScreenPixels::pixelsOf(fittedPanel)), fittedInk) << "at the size the fit chose";
  EXPECT_EQ(entries().size(), 2u) << "nothing written again";

  // What the next start draws is what was kept: a kept text made solid comes back solid.
  for (const auto& entry : entries()) {
    std::fstream file(entry, std::ios::in | std::ios::out | std::ios::binary);
    const auto length = std::filesystem::file_size(entry);
    // The leading 20 bytes are left as they are and what follows is overwritten. The length of the
    // file does not change either, so the entry is still accepted when read.
    const std::size_t header = 20;
    file.seekp(static_cast<std::streamoff>(header));
    file << std::string(length - header, static_cast<char>(0xff));
  }
  const ScreenPixels solid = firstFrame(true);
  // Filled with opaque pixels, a kept text draws as a block in the label's colour. Over twice the
  // ink proves that the folder's pixels were used and the text was not drawn again.
  EXPECT_GT(solid.countDark(ScreenPixels::pixelsOf(plainPanel)), plainInk * 2);
  // A renderer not asked to keep texts does not read the altered entries either.
  EXPECT_EQ(firstFrame(false).countDark(ScreenPixels::pixelsOf(plainPanel)), plainInk) << "drawn afresh";
}

TEST_F(RendererTest, ChangesDrawnInPlaceGiveThePixelsOfAWholeFrame) {
  GameObject* canvasObject = nullptr;
  Image *panel = nullptr, *veil = nullptr, *inside = nullptr;
  Text *title = nullptr, *clock = nullptr;
  GameObject* scroll = nullptr;
  Camera* camera = nullptr;
  show([&](GameObject& canvas) {
    canvasObject = &canvas;
    // A picture over the whole canvas means that a spot drawn again without what lies beneath it
    // shows up as a wrong pixel.
    Image& back = plain(placeAt(canvas, "Background", {0, 0, 1080, 1920}), kWhite);
    back.sprite.name = "background";
    panel = &plain(placeAt(canvas, "Panel", {100, 1300, 880, 400}), kWhite);
    panel->sprite.name = "panel";
    title = &label(filling(*canvas.FindChild("Panel"), "Title"), "Which wire?");
    // Reaches from 1100 to 1500 and so covers the lower half of the panel, which spans 1300 to
    // 1700. A change under the veil must be blended with it exactly once.
    veil = &plain(placeAt(canvas, "Veil", {300, 1100, 600, 400}), {0, 0, 1, 0.4f});  // over the panel
    clock = &label(placeAt(canvas, "Clock", {100, 800, 400, 120}), "00:20:00", 50);
    scroll = &placeAt(canvas, "Scroll", {100, 200, 880, 400});
    scroll->AddComponent<ScrollRect>();
    // The content is twice as high as the view and sticks out below it, so the clip matters for
    // what is drawn again when it scrolls.
    GameObject& content = placeAt(*scroll, "Content", {0, -200, 880, 800});
    scroll->GetComponent<ScrollRect>()->content = &content;
    inside = &plain(placeAt(content, "Inside", {40, 100, 300, 600}), {0, 0.6f, 0, 1});
  });
  camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  // Drawn whole every frame beside, so that both renderers hold the same rasters (a
  // picture a pixel off a size it holds is drawn from that raster).
  OffscreenTarget kept, whole;
  // Partial draws only what changed into its own target, while fresh draws everything each time.
  // Their pixels are compared after each change.
  Renderer partial(kept.renderer()), fresh(whole.renderer());
  fresh.draw();
  EXPECT_EQ(partial.drawChanges().size(), 1u) << "the first frame is drawn whole";
  // Nothing was changed between the two calls, so an answer with rectangles in it would mean that
  // the frame is compared wrongly.
  EXPECT_TRUE(partial.drawChanges().empty()) << "an unchanged frame draws nothing";

  struct Change {
    const char* name;
    std::function<void()> make;
    bool small;  // draws again less than a tenth of the screen
  };
  // The changes build on each other and their order matters: the panel is hidden before it is
  // shown again, and the extra object must be added before it can be destroyed. Each is compared
  // with the frame left by the one before, with no reset between.
  const std::vector<Change> changes = {
      {"a clock's hundredths", [&] { clock->text = "00:19:99"; }, true},
      {"and again", [&] { clock->text = "00:19:98"; }, true},
      {"a label under a see-through veil", [&] { title->text = "Cut the red wire"; }, false},
      {"the veil's colour",
       [&] {
         veil->color = {1, 0, 0, 0.6f};
       },
       false},
      {"a third of a pixel's move",
       [&] {
         panel->transform().setAnchoredPosition({100.7f, 1300.7f});
       },
       false},
      {"a long move",
       [&] {
         panel->transform().setAnchoredPosition({60, 1000});
       },
       false},
      {"the panel hidden", [&] { panel->gameObject().SetActive(false); }, false},
      {"and shown again", [&] { panel->gameObject().SetActive(true); }, false},
      {"a picture changed", [&] { panel->sprite.name = "button"; }, false},
      {"a label's scale",
       [&] {
         clock->transform().localScale = {1.5f, 1.5f, 1};
       },
       true},
      {"an object added",
       [&] {
         // The new square is 50 x 50 pixels, 2500 of the 518400 on the screen.
         plain(placeAt(*canvasObject, "Extra", {700, 700, 100, 100}), {0, 0, 0, 1});
       },
       true},
      {"an object destroyed", [&] { GameObject::Destroy(canvasObject->FindChild("Extra")); }, true},
      {"scrolled content, clipped",
       [&] {
         inside->transform().setAnchoredPosition({40, -200});
       },
       false},
      {"the scroll view's clip", [&] { scroll->transform().sizeDelta.y = 250; }, false},
      {"the camera's background",
       [&] {
         camera->backgroundColor = {0.2f, 0.2f, 0.3f, 1};
       },
       false},
      {"the camera's viewport",
       [&] {
         // Moves and scales the canvas along with the viewport, and uncovers strips above and
         // below that must be cleared of the old picture.
         camera->rect = {0, 0.1f, 1, 0.8f};
       },
       false},
      {"a picture's tint",
       [&] {
         panel->color = {0.5f, 1, 1, 1};
       },
       false},
  };
  const long long screen = static_cast<long long>(Screen::width()) * Screen::height();
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    change.make();
    // Runs the engine's frame before drawing, so a destroyed or hidden object has been dealt with
    // when the two renderers look at the scene.
    Engine::frame(1.0 / 60);
    long long drawn = 0;
    // Adds up the areas of the returned rectangles; pixels shared by two of them would be counted
    // twice, which makes the limit below stricter, not looser.
    for (const SDL_Rect& r : partial.drawChanges()) drawn += static_cast<long long>(r.w) * r.h;
    fresh.draw();
    const SDL_Rect wrong = OffscreenTarget::differences(kept.pixels(), whole.pixels());
    // An empty rectangle of differences means the targets agree in every pixel; otherwise its
    // bounds show where to look.
    EXPECT_EQ(wrong.w * wrong.h, 0) << "stale pixels in " << OffscreenTarget::describe(wrong);
    EXPECT_GT(drawn, 0) << "the change is drawn";
    if (change.small) {
      // A tenth of 540 x 960 is 51840 pixels. The clock's box is 200 x 60 = 12000, so even its old
      // and new place together stay well below.
      EXPECT_LT(drawn, screen / 10) << "only around the change";
    }
  }
  // Once told to forget what is shown, the renderer has nothing to compare with and draws the
  // whole frame as it did the first time.
  partial.forgetShown();
  ASSERT_EQ(partial.drawChanges().size(), 1u);
}

TEST_F(RendererTest, PicturesOfHiddenImagesAreMadeBeforeTheyAreShown) {
  GameObject* hidden = nullptr;
  show([&](GameObject& canvas) {
    plain(placeAt(canvas, "Shown", {100, 100, 200, 200}), {1, 0, 0, 1});
    hidden = &placeAt(canvas, "Hidden", {300, 300, 160, 700});
    plain(*hidden, kWhite).sprite.name = "wire_red";
    // Hidden before the first draw, so the picture has not been needed for a visible frame.
    hidden->SetActive(false);
  });
  OffscreenTarget target;
  Renderer renderer(target.renderer());
  // Draws the visible part first, and the counter is read only afterwards so that it measures
  // nothing but the prefetch.
  renderer.drawChanges();
  const std::uint64_t before = PictureLoader::rasterisations();
  EXPECT_TRUE(renderer.prefetch()) << "the hidden wire is asked for";
  // Rasterised aside, then made into a texture by a later call.
  bool working = true;
  // Allows at least two seconds of 5-millisecond waits. Each call both asks whether work is left
  // and moves it forward, so the loop must go on calling and not merely sleep.
  for (int i = 0; i < 400 && working; ++i) {
    working = renderer.prefetch();
    if (working) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_FALSE(working) << "the prefetch never ended";
  EXPECT_EQ(PictureLoader::rasterisations(), before + 1) << "the hidden wire, once, at its size";
  EXPECT_FALSE(renderer.prefetch()) << "nothing else to make";

  // Gone from the cache folder, the wire would have to be rasterised again to be shown.
  std::filesystem::remove_all(RasterCache::shared().folder());
  hidden->SetActive(true);
  Engine::frame(1.0 / 60);
  EXPECT_FALSE(renderer.drawChanges().empty());
  // With the cache folder gone as well, an unchanged count leaves only the texture already held by
  // this renderer as the source.
  EXPECT_EQ(PictureLoader::rasterisations(), before + 1) << "shown, it is drawn from the texture made before";
}

TEST_F(RendererTest, AnOpaquePictureIsCopiedButASeeThroughTintStillBlendsIt) {
  auto pictures = useOwnAssets();
  writeFile(pictures / "blue.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                                   R"(<rect width="10" height="10" fill="#0000ff"/></svg>)");
  const Rect solid{100, 1000, 400, 400}, faded{600, 1000, 400, 400};
  show([&](GameObject& canvas) {
    plain(placeAt(canvas, "Backdrop", {0, 0, 1080, 1920}), {1, 0, 0, 1});
    plain(placeAt(canvas, "Solid", solid), kWhite).sprite.name = "blue";
    // The same opaque picture is used twice. Its raster needs no blending, but the tint's alpha of
    // 0.5 does; a plain copy would show solid blue with none of the red beneath.
    plain(placeAt(canvas, "Faded", faded), {1, 1, 1, 0.5f}).sprite.name = "blue";
  });
  ScreenPixels shot = shoot();
  expectColour(pixelAt(shot, ScreenPixels::centreOf(solid)), 0, 0, 255, "opaque, copied");
  // Half of blue and half of the red backdrop each give 128.
  expectColour(pixelAt(shot, ScreenPixels::centreOf(faded)), 128, 0, 128, "half see-through over red");
}

TEST_F(RendererTest, PreserveAspectKeepsThePictureShapeInsideItsRectangle) {
  auto pictures = useOwnAssets();
  writeFile(pictures / "halves.svg", kHalvesSvg);
  const Rect kept{100, 1000, 400, 400}, stretched{600, 1000, 400, 400};  // 200 x 200 pixels
  show([&](GameObject& canvas) {
    Image& a = plain(placeAt(canvas, "Kept", kept), kWhite);
    a.sprite.name = "halves";
    // Fitted into 200 x 200 pixels the 2:1 picture is 200 x 100, centred with 50 empty rows above
    // and below.
    a.preserveAspect = true;
    plain(placeAt(canvas, "Stretched", stretched), kWhite).sprite.name = "halves";
  });
  ScreenPixels shot = shoot();
  struct Case {
    Rect rect;
    const char* name;
    bool fillsTop;
  };
  for (const Case& c : {Case{kept, "kept", false}, Case{stretched, "stretched", true}}) {
    SDL_Rect p = ScreenPixels::pixelsOf(c.rect);
    // The 2:1 picture in a square: rows 50..150 of 200 when kept, all rows when stretched.
    expectColour(shot.at(p.x + 20, p.y + p.h / 2), 0, 0, 255, std::string(c.name) + " middle");
    // Row 20 lies in the empty band of the fitted picture, where the camera's white shows, but
    // inside the stretched one. Column 20 is in the blue left half either way.
    SDL_Color top = shot.at(p.x + 20, p.y + 20);
    if (c.fillsTop) {
      expectColour(top, 0, 0, 255, std::string(c.name) + " top");
    } else {
      expectColour(top, 255, 255, 255, std::string(c.name) + " top");
    }
  }
}

TEST_F(RendererTest, StretchedSvgStaysSharpAlongTheStretchedSide) {
  // 20 x 10, red above blue, drawn 200 x 200 pixels: rasterised to fit the width only, the
  // edge would be scaled up twice and blur across the rows beside it.
  auto pictures = useOwnAssets();
  writeFile(pictures / "stripes.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10">)"
            R"(<rect x="0" y="0" width="20" height="5" fill="#ff0000"/>)"
            R"(<rect x="0" y="5" width="20" height="5" fill="#0000ff"/></svg>)");
  const Rect square{100, 1000, 400, 400};
  show([&](GameObject& canvas) { plain(placeAt(canvas, "Square", square), kWhite).sprite.name = "stripes"; });
  ScreenPixels shot = shoot();
  SDL_Rect p = ScreenPixels::pixelsOf(square);
  // The stripes meet at half the height, so for 200 rows the edge lies between the rows 99 and 100
  // of the square.
  int edge = p.y + p.h / 2, column = p.x + p.w / 2;
  expectColour(shot.at(column, p.y + 2), 255, 0, 0, "top row");
  expectColour(shot.at(column, p.y + p.h - 3), 0, 0, 255, "bottom row");
  // The two rows touching the edge must already have their full colours; a blurred enlargement
  // would mix them over several rows.
  expectColour(shot.at(column, edge - 1), 255, 0, 0, "row above the edge", 8);
  expectColour(shot.at(column, edge), 0, 0, 255, "row below the edge", 8);
}

TEST_F(RendererTest, ImagesAreDrawnFromTheirMeshAsEffectsLeaveIt) {
  const Rect bar{100, 600, 400, 800};  // pixels 50..250 wide, 260..660 high
  TopColour* effect = nullptr;
  Button* button = nullptr;
  show([&](GameObject& canvas) {
    GameObject& object = placeAt(canvas, "Bar", bar);
    plain(object, {1, 0, 0, 1});
    effect = &object.AddComponent<TopColour>();
  });
  ScreenPixels shot = shoot();
  // The middle of the bar, which spans 50 to 250.
  const int column = 150;
  expectColour(shot.at(column, 262), 0, 255, 0, "top row: the effect's colour");
  expectColour(shot.at(column, 657), 255, 0, 0, "bottom row: the image's own colour");
  // Row 460 is half-way from 260 to 660, so the vertex colours mix to half red and half green.
  expectColour(shot.at(column, 460), 128, 128, 0, "half-way: blended", 6);

  // Moved vertices move the drawn shape; the button's state still tints all of it.
  effect->lower = 400;
  // Added only now, so the first shot shows the effect alone and the second the effect and the
  // tint together.
  button = &GameObject::Find("Bar")->AddComponent<Button>();
  button->colors.normalColor = {0.5f, 0.5f, 0.5f, 1};
  shot = shoot("lowered.png");
  // Lowered by 400 units, or 200 pixels, the top edge goes from row 260 to row 460. Row 300, green
  // before, is now empty.
  expectColour(shot.at(column, 300), 255, 255, 255, "above the lowered top: the camera's white");
  // The tint is applied after the effect: its full green of 255 is halved to 128, like the image's
  // own red further down.
  expectColour(shot.at(column, 462), 0, 128, 0, "the lowered top, tinted by the button", 6);
  expectColour(shot.at(column, 657), 128, 0, 0, "bottom, tinted by the button", 6);
}

TEST_F(RendererTest, PngPictureShowsItsColours) {
  auto pictures = useOwnAssets();
  SDL_Surface* dot = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(dot, nullptr);
  // Magenta has no green, so swapped or missing channels and the white tint left without a picture
  // would each be noticed.
  SDL_FillRect(dot, nullptr, SDL_MapRGBA(dot->format, 255, 0, 255, 255));
  ASSERT_EQ(IMG_SavePNG(dot, (pictures / "dot.png").c_str()), 0);
  SDL_FreeSurface(dot);
  const Rect where{200, 200, 300, 300};
  show([&](GameObject& canvas) { plain(placeAt(canvas, "Dot", where), kWhite).sprite.name = "dot"; });
  expectColour(pixelAt(shoot(), ScreenPixels::centreOf(where)), 255, 0, 255, "png picture");
}

TEST_F(RendererTest, MissingOrBrokenPictureIsAPlainRectangleWithOneWarning) {
  auto pictures = useOwnAssets();
  // This file can be found but not decoded, while the other name has no file at all; the two
  // failures take the same way out.
  writeFile(pictures / "broken.png", "this is not a picture");
  const Rect missingRect{100, 200, 300, 300}, brokenRect{600, 200, 300, 300};
  show([&](GameObject& canvas) {
    plain(placeAt(canvas, "Missing", missingRect), {0, 1, 0, 1}).sprite.name = "no_such_picture";
    plain(placeAt(canvas, "Broken", brokenRect), {0, 0, 1, 1}).sprite.name = "broken";
  });
  ScreenPixels shot = shoot("one.png");
  // Draws again for the log only. A picture that failed must be remembered as failed across these
  // renderings, or each would add a warning.
  shoot("two.png");
  Engine::frame(1.0 / 60);
  shoot("three.png");
  // Without a picture the image's colour fills the rectangle, just as for an image that never
  // named one.
  expectColour(pixelAt(shot, ScreenPixels::centreOf(missingRect)), 0, 255, 0, "missing picture");
  expectColour(pixelAt(shot, ScreenPixels::centreOf(brokenRect)), 0, 0, 255, "broken picture");
  EXPECT_EQ(warningsAbout("no_such_picture"), 1);
  EXPECT_EQ(warningsAbout("broken"), 1);
}

TEST_F(RendererTest, CamerasClearTheScreenAndTheMainViewportHoldsTheCanvas) {
  const Rect corner{0, 0, 100, 100};
  show(
      [&](GameObject& canvas) {
        plain(placeAt(canvas, "Corner", corner), {1, 0, 0, 1});
        // Lies wholly to the left of the canvas and would be visible in the bar beside the
        // viewport if drawing were not clipped to it.
        plain(placeAt(canvas, "Outside", {-500, 0, 400, 100}), {1, 0, 0, 1});
      },
      false);
  // Built after the scene: the bars' camera below, the main camera on the top half.
  Scene* scene = SceneManager::activeScene();
  ASSERT_NE(scene, nullptr);
  Camera& bars = scene->createRoot("Bars").AddComponent<Camera>();
  // The lower depth makes this camera clear first, so the main camera's colour lies on top inside
  // its own viewport.
  bars.depth = -1;
  bars.backgroundColor = {0, 1, 0, 1};
  GameObject& eye = scene->createRoot("Main Camera");
  eye.tag = "MainCamera";
  Camera& main = eye.AddComponent<Camera>();
  main.backgroundColor = {0, 0, 1, 1};
  // Viewport fractions count from the lower left. From 0.25 of 540 for half the width gives 135 to
  // 405, and the upper half of 960 gives rows 0 to 480.
  main.rect = {0.25f, 0.5f, 0.5f, 0.5f};  // pixels 135..405 wide, 0..480 high
  Engine::frame(1.0 / 60);

  ScreenPixels shot = shoot();
  expectColour(shot.at(5, 5), 0, 255, 0, "bar left of the viewport");
  expectColour(shot.at(270, 700), 0, 255, 0, "bar below the viewport");
  expectColour(shot.at(270, 240), 0, 0, 255, "inside the viewport");
  // The canvas is scaled by 1/4 into the viewport: the corner image is 25 pixels there.
  expectColour(shot.at(147, 467), 255, 0, 0, "canvas corner at the viewport's corner");
  expectColour(shot.at(5, 955), 0, 255, 0, "nothing at the screen's corner");
  // Scaled by a quarter, the outside image would cover 10 to 110 across and 455 to 480 down. The
  // sample lies in there, so it would be red without the clip.
  expectColour(shot.at(60, 470), 0, 255, 0, "the viewport clips what lies outside the canvas");

  main.rect = {0, 0, 1, 1};
  // At full screen the same corner image takes up 50 x 50 pixels at the lower left, which now
  // includes the pixel that was a bar before.
  expectColour(shoot("full.png").at(5, 955), 255, 0, 0, "a full-screen main camera lays the canvas on the screen");
}

TEST_F(RendererTest, WithoutCameraTheScreenClearsToTheDarkDefault) {
  show([](GameObject&) {}, false);
  expectColour(shoot().at(270, 480), kNoCameraR, kNoCameraR, kNoCameraB, "no camera");
}

TEST_F(RendererTest, ScrollViewClipsItsContent) {
  const Rect view{200, 600, 400, 400};  // pixels 100..300 wide, 460..660 high
  show([&](GameObject& canvas) {
    GameObject& scroll = placeAt(canvas, "Scroll", view);
    // Reaches 200 units beyond the view on each side. On the screen it would cover pixels 0 to 400
    // across and 360 to 760 down, so each sample outside the view would be red if the clip failed.
    GameObject& content = placeAt(scroll, "Content", {-200, -200, 800, 800});
    scroll.AddComponent<ScrollRect>().content = &content;
    plain(placeAt(content, "Item", {0, 0, 800, 800}), {1, 0, 0, 1});
  });
  ScreenPixels shot = shoot();
  expectColour(shot.at(200, 560), 255, 0, 0, "inside the view");
  // Two pixels inside the corner, so a clip that is too small is caught as well as one that is too
  // large.
  expectColour(shot.at(102, 462), 255, 0, 0, "inside the view's corner");
  expectColour(shot.at(95, 560), 255, 255, 255, "left of the view");
  expectColour(shot.at(200, 455), 255, 255, 255, "above the view");
  expectColour(shot.at(305, 665), 255, 255, 255, "below right of the view");
}

TEST_F(RendererTest, PortraitAndLandscapeScreensRenderAtTheirSize) {
  const Rect red{100, 100, 200, 200};
  Text* text = nullptr;
  show([&](GameObject& canvas) {
    plain(placeAt(canvas, "Red", red), {1, 0, 0, 1});
    text = &label(placeAt(canvas, "Label", {100, 400, 800, 300}), "Krasp", 80);
  });
  struct Case {
    int width, height;
  };
  int firstTextHeight = 0;
  float firstScale = 0;
  for (const Case& c : {Case{540, 960}, Case{960, 540}, Case{1080, 1920}}) {
    // The size is set before the shot and before the rectangles are converted, because pixel
    // positions are worked out from the current screen.
    Screen::setSize(c.width, c.height);
    std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
    ScreenPixels shot = shoot(name + ".png");
    EXPECT_EQ(shot.width(), c.width) << name;
    EXPECT_EQ(shot.height(), c.height) << name;
    expectColour(pixelAt(shot, ScreenPixels::centreOf(red)), 255, 0, 0, name + ": red at its place");
    int textHeight = shot.darkBounds(ScreenPixels::pixelsOf({100, 400, 800, 300})).h;
    // The first size is the reference for the later ones; zero serves as the mark for not measured
    // yet.
    if (firstTextHeight == 0) {
      firstTextHeight = textHeight;
      firstScale = CanvasSpace::scaleFactor();
    } else {
      // Font sizes are canvas units: the glyphs grow with the canvas scale.
      float expected = static_cast<float>(firstTextHeight) * CanvasSpace::scaleFactor() / firstScale;
      // With twice the canvas scale the letters should be about twice as high. Twelve percent and
      // one pixel allow for sizes and glyph edges rounded to whole pixels.
      EXPECT_NEAR(textHeight, expected, expected * 0.12f + 1) << name;
    }
  }
  ASSERT_NE(text, nullptr);
}

TEST_F(RendererTest, HeadlessScreenshotIsTheOffscreenRenderingAndFailureIsReported) {
  const Rect red{100, 100, 200, 200};
  show([&](GameObject& canvas) { plain(placeAt(canvas, "Red", red), {1, 0, 0, 1}); });
  HeadlessBackend backend;
  ASSERT_TRUE(backend.screenshot(dataDir() / "backend.png"));
  auto fromBackend = ScreenPixels::load(dataDir() / "backend.png");
  ASSERT_TRUE(fromBackend.has_value());
  ScreenPixels direct = shoot();
  // The whole screen is compared, so both ways of taking a picture have to agree in more than the
  // red square.
  EXPECT_TRUE(direct.sameIn(*fromBackend, {0, 0, Screen::width(), Screen::height()}));

  // Emptied first, so that an error found below can come only from the failed screenshot.
  Debug::clear();
  // The parent folders do not exist and must not be created silently; the failure shows in the
  // result as well as in the log.
  EXPECT_FALSE(backend.screenshot(dataDir() / "no" / "such" / "folder.png"));
  bool reported = false;
  for (const auto& entry : Debug::entries()) reported |= entry.severity == LogSeverity::Error;
  EXPECT_TRUE(reported) << "a screenshot that cannot be saved is logged as an error";
}

TEST_F(RendererTest, TextureSpriteShowsItsRectangleOfARunTimePicture) {
  // 40 x 20: red left, blue right; the sprite shows only the right half.
  auto texture = Texture2D::Create(1, 1);
  // Loading gives the 1 x 1 texture the size of the PNG, and the sprite rectangles below are in
  // pixels of that 40 x 20 picture.
  ASSERT_TRUE(texture->LoadImage(testpictures::png(40, 20, {255, 0, 0, 255}, {0, 0, 255, 255})));
  const Rect whole{100, 1000, 400, 200}, half{100, 400, 400, 200};
  show([&](GameObject& canvas) {
    plain(placeAt(canvas, "Whole", whole), kWhite).sprite = Sprite::Create(texture, {0, 0, 40, 20}, {0.5f, 0.5f});
    // Takes the 20 columns from 20 on, which hold blue only, and stretches them over an image of
    // twice their aspect.
    plain(placeAt(canvas, "Half", half), kWhite).sprite = Sprite::Create(texture, {20, 0, 20, 20}, {0.5f, 0.5f});
  });
  ScreenPixels shot = shoot();
  SDL_Rect w = ScreenPixels::pixelsOf(whole), h = ScreenPixels::pixelsOf(half);
  expectColour(shot.at(w.x + w.w / 4, w.y + w.h / 2), 255, 0, 0, "left of the whole texture");
  expectColour(shot.at(w.x + 3 * w.w / 4, w.y + w.h / 2), 0, 0, 255, "right of the whole texture");
  // Sampled at one eighth of the width, which would be red if the whole texture were drawn instead
  // of the sprite's part.
  expectColour(shot.at(h.x + h.w / 8, h.y + h.h / 2), 0, 0, 255, "the right half fills its image");

  // New pixels in the same texture are drawn on the next frame, not the kept copy.
  ASSERT_TRUE(texture->LoadImage(testpictures::png(40, 20, {0, 255, 0, 255})));
  Engine::frame(1.0 / 60);
  // Sampled at the same point that was red before, so a texture made from the earlier pixels would
  // be recognised.
  expectColour(shoot("again.png").at(w.x + w.w / 4, w.y + w.h / 2), 0, 255, 0, "reloaded texture");
}

}  // namespace
