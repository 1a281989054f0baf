#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestEnvironment.h"
#include "tests/support/ColourVision.h"
#include "tests/support/WirePalette.h"

using engine::Color;
using Deficiency = ColourVision::Deficiency;
using Lab = ColourVision::Lab;

namespace {

class ColourVisionTest : public KraspTest {};

const std::vector<std::pair<Deficiency, const char*>> kVisions = {
    {Deficiency::None, "normal vision"},
    {Deficiency::Protanopia, "protanopia"},
    {Deficiency::Deuteranopia, "deuteranopia"},
    {Deficiency::Tritanopia, "tritanopia"},
};

Lab seenAs(std::uint32_t rgb, Deficiency deficiency) {
  return ColourVision::toLab(ColourVision::simulate(ColourVision::fromRgb(rgb), deficiency));
}

std::string hex(std::uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", rgb);
  return text;
}

TEST_F(ColourVisionTest, ContrastRatioFollowsWcag) {
  struct Case {
    std::uint32_t first, second;
    double ratio;
  };
  const std::vector<Case> cases = {
      {0xFFFFFF, 0x000000, 21.0}, {0x000000, 0xFFFFFF, 21.0},  // order does not matter
      {0x808080, 0x808080, 1.0},  {0x767676, 0xFFFFFF, 4.54},  // the darkest grey that passes 4.5:1 on white
      {0x777777, 0xFFFFFF, 4.48},                              // one step lighter fails
      {0x0000FF, 0xFFFFFF, 8.59}, {0xFF0000, 0xFFFFFF, 4.00},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ColourVision::contrastRatio(ColourVision::fromRgb(c.first), ColourVision::fromRgb(c.second)), c.ratio,
                0.01)
        << hex(c.first) << " on " << hex(c.second);
  }
  EXPECT_NEAR(ColourVision::relativeLuminance(ColourVision::fromRgb(0xFFFFFF)), 1.0, 1e-9);
  EXPECT_NEAR(ColourVision::relativeLuminance(ColourVision::fromRgb(0x00FF00)), 0.7152, 1e-9);
}

TEST_F(ColourVisionTest, CompositeBlendsByTheTopAlpha) {
  const Color white = Color::white(), black = Color::black();
  struct Case {
    Color top;
    Color expected;
  };
  for (const Case& c : {Case{{0, 0, 0, 0.5f}, {0.5f, 0.5f, 0.5f, 1}}, Case{{0, 0, 0, 0}, white},
                        Case{{1, 0, 0, 1}, {1, 0, 0, 1}}, Case{{0.2f, 0.4f, 0.6f, 0.25f}, {0.8f, 0.85f, 0.9f, 1}}}) {
    Color out = ColourVision::composite(c.top, white);
    EXPECT_NEAR(out.r, c.expected.r, 1e-6);
    EXPECT_NEAR(out.g, c.expected.g, 1e-6);
    EXPECT_NEAR(out.b, c.expected.b, 1e-6);
    EXPECT_EQ(out.a, 1);
  }
  EXPECT_EQ(ColourVision::composite({1, 1, 1, 0.5f}, black), (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(ColourVisionTest, LabOfTheSrgbPrimaries) {
  struct Case {
    std::uint32_t rgb;
    Lab lab;
  };
  const std::vector<Case> cases = {
      {0xFFFFFF, {100, 0, 0}},
      {0x000000, {0, 0, 0}},
      {0xFF0000, {53.24, 80.09, 67.20}},
      {0x00FF00, {87.73, -86.18, 83.18}},
      {0x0000FF, {32.30, 79.19, -107.86}},
      {0x808080, {53.59, 0, 0}},
  };
  for (const Case& c : cases) {
    Lab lab = ColourVision::toLab(ColourVision::fromRgb(c.rgb));
    EXPECT_NEAR(lab.L, c.lab.L, 0.02) << hex(c.rgb);
    EXPECT_NEAR(lab.a, c.lab.a, 0.02) << hex(c.rgb);
    EXPECT_NEAR(lab.b, c.lab.b, 0.02) << hex(c.rgb);
  }
}

TEST_F(ColourVisionTest, Ciede2000MatchesSharmasTestData) {
  // Pairs from the supplementary test data of Sharma, Wu and Dalal (2005), chosen to cover
  // the hue wrap-around, neutral colours and the blue region's rotation term.
  struct Case {
    Lab first, second;
    double delta;
  };
  const std::vector<Case> cases = {
      {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
      {{50.0, -1.3802, -84.2814}, {50.0, 0.0, -82.7485}, 1.0000},
      {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
      {{50.0, 2.49, -0.001}, {50.0, -2.49, 0.0009}, 7.1792},
      {{50.0, 2.49, -0.001}, {50.0, -2.49, 0.0011}, 7.2195},
      {{50.0, -0.001, 2.49}, {50.0, 0.0011, -2.49}, 4.7461},
      {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
      {{50.0, 2.5, 0.0}, {56.0, -27.0, -3.0}, 31.9030},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
      {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
      {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
      {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ColourVision::deltaE2000(c.first, c.second), c.delta, 1e-4) << c.first.L << " " << c.first.a;
    EXPECT_NEAR(ColourVision::deltaE2000(c.second, c.first), c.delta, 1e-4) << "symmetric";
  }
  EXPECT_DOUBLE_EQ(ColourVision::deltaE2000({40, 10, 10}, {40, 10, 10}), 0);
  EXPECT_DOUBLE_EQ(ColourVision::deltaE76({50, 0, 0}, {53, 4, 0}), 5);
}

TEST_F(ColourVisionTest, SimulationKeepsGreysAndLosesTheMissingConesDifferences) {
  for (const auto& [deficiency, name] : kVisions) {
    for (float grey : {0.0f, 0.2f, 0.5f, 0.8f, 1.0f}) {
      Color seen = ColourVision::simulate({grey, grey, grey, 1}, deficiency);
      EXPECT_NEAR(seen.r, grey, 1e-3) << name;
      EXPECT_NEAR(seen.g, grey, 1e-3) << name;
      EXPECT_NEAR(seen.b, grey, 1e-3) << name;
    }
  }
  // Protanopes see red darker than others do; deuteranopes do not.
  const Color red{1, 0, 0, 1};
  double normal = ColourVision::relativeLuminance(red);
  EXPECT_LT(ColourVision::relativeLuminance(ColourVision::simulate(red, Deficiency::Protanopia)), 0.6 * normal);
  EXPECT_GT(ColourVision::relativeLuminance(ColourVision::simulate(red, Deficiency::Deuteranopia)), normal);

  // Classic confusions: red and green for protanopes and deuteranopes, yellow and pink for
  // tritanopes; each deficiency keeps the other pair apart.
  struct Pair {
    std::uint32_t first, second;
    std::set<Deficiency> confusedBy;
  };
  for (const Pair& p : {Pair{0xFF0000, 0x008000, {Deficiency::Protanopia, Deficiency::Deuteranopia}},
                        Pair{0xFFFF00, 0xFF80FF, {Deficiency::Tritanopia}}}) {
    double seenNormally =
        ColourVision::deltaE2000(seenAs(p.first, Deficiency::None), seenAs(p.second, Deficiency::None));
    for (const auto& [deficiency, name] : kVisions) {
      if (deficiency == Deficiency::None) continue;
      double seen = ColourVision::deltaE2000(seenAs(p.first, deficiency), seenAs(p.second, deficiency));
      if (p.confusedBy.count(deficiency)) {
        EXPECT_LT(seen, 0.45 * seenNormally) << hex(p.first) << " / " << hex(p.second) << " for " << name;
      } else {
        EXPECT_GT(seen, 0.7 * seenNormally) << hex(p.first) << " / " << hex(p.second) << " for " << name;
      }
    }
  }
}

TEST_F(ColourVisionTest, DichromatsCannotSeeAlongTheirConfusionLine) {
  // For protanopia and deuteranopia the model leaves one direction of linear RGB unseen:
  // two colours that differ only along it look the same, though they differ clearly for
  // normal vision.
  struct Case {
    Deficiency deficiency;
    double direction[3];  // in linear RGB, about the long (L) or middle (M) cone's own axis
  };
  for (const Case& c : {Case{Deficiency::Protanopia, {0.98961, -0.14374, -0.00292}},
                        Case{Deficiency::Deuteranopia, {0.92205, -0.38602, 0.02836}}}) {
    const double base[3] = {0.2, 0.3, 0.25};
    auto colour = [&](double k) {
      return Color{static_cast<float>(ColourVision::toSrgb(base[0] + k * c.direction[0])),
                   static_cast<float>(ColourVision::toSrgb(base[1] + k * c.direction[1])),
                   static_cast<float>(ColourVision::toSrgb(base[2] + k * c.direction[2])), 1};
    };
    Color first = colour(0), second = colour(0.18);
    double normal = ColourVision::deltaE2000(ColourVision::toLab(first), ColourVision::toLab(second));
    double seen = ColourVision::deltaE2000(ColourVision::toLab(ColourVision::simulate(first, c.deficiency)),
                                           ColourVision::toLab(ColourVision::simulate(second, c.deficiency)));
    EXPECT_GT(normal, 15);
    EXPECT_LT(seen, 0.5);
  }
}

// Apart for everyone: CIEDE2000 of 12 is well past a "clearly different colour" (about 5)
// and leaves room for the wires being thin lines on a small screen.
constexpr double kMinWireDeltaE2000 = 12;
// Lightness step that the red-green deficient can use, in CIELAB L*.
constexpr double kMinLightnessStep = 10;
// What protanopes and deuteranopes still see besides lightness is the blue-yellow axis:
// a pair of equal lightness must differ along it (CIELAB b*) at least this much.
constexpr double kMinBlueYellowStep = 30;

TEST_F(ColourVisionTest, WiresStayApartForEveryColourVision) {
  std::vector<std::string> failures;
  for (const auto& [deficiency, name] : kVisions) {
    for (std::size_t i = 0; i < WirePalette::wires.size(); ++i) {
      for (std::size_t j = i + 1; j < WirePalette::wires.size(); ++j) {
        const auto& a = WirePalette::wires[i];
        const auto& b = WirePalette::wires[j];
        Lab la = seenAs(a.rgb, deficiency), lb = seenAs(b.rgb, deficiency);
        double delta = ColourVision::deltaE2000(la, lb);
        std::string pair = std::string(a.name) + "/" + b.name + " for " + name;
        if (delta < kMinWireDeltaE2000) failures.push_back(pair + ": CIEDE2000 " + std::to_string(delta));
        bool redGreen = deficiency == Deficiency::Protanopia || deficiency == Deficiency::Deuteranopia;
        if (redGreen && std::fabs(la.L - lb.L) < kMinLightnessStep && std::fabs(la.b - lb.b) < kMinBlueYellowStep) {
          failures.push_back(pair + ": lightness " + std::to_string(la.L) + " / " + std::to_string(lb.L) +
                             " and blue-yellow " + std::to_string(la.b) + " / " + std::to_string(lb.b));
        }
      }
    }
  }
  std::ostringstream all;
  for (const auto& failure : failures) all << "\n  " << failure;
  EXPECT_TRUE(failures.empty()) << all.str();
}

// ---- The pictures carry the same colours and each wire's own mark.

struct Element {
  std::string tag;
  std::map<std::string, std::string> attributes;
};

std::vector<Element> elementsOf(const std::filesystem::path& svg) {
  std::ifstream in(svg);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  std::vector<Element> elements;
  static const std::regex tagPattern(R"(<([a-zA-Z]+)\b([^>]*)>)");
  static const std::regex attributePattern(R"(([a-zA-Z:-]+)\s*=\s*"([^"]*)\")");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), tagPattern); it != std::sregex_iterator(); ++it) {
    Element element{(*it)[1], {}};
    const std::string attributes = (*it)[2];
    for (auto at = std::sregex_iterator(attributes.begin(), attributes.end(), attributePattern);
         at != std::sregex_iterator(); ++at) {
      element.attributes[(*at)[1]] = (*at)[2];
    }
    elements.push_back(std::move(element));
  }
  return elements;
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string attribute(const Element& e, const std::string& name) {
  auto found = e.attributes.find(name);
  return found == e.attributes.end() ? "" : lower(found->second);
}

/// The kind of a mark element: circle, triangle, square, diamond, or what else it is.
std::string markKind(const Element& e) {
  if (e.tag == "circle") return "circle";
  if (e.tag == "rect") {
    double w = std::stod(attribute(e, "width")), h = std::stod(attribute(e, "height"));
    return std::fabs(w - h) < 0.5 ? "square" : "rectangle";
  }
  if (e.tag == "polygon") {
    std::vector<std::pair<double, double>> points;
    std::istringstream in(attribute(e, "points"));
    std::string point;
    while (in >> point) {
      auto comma = point.find(',');
      points.emplace_back(std::stod(point.substr(0, comma)), std::stod(point.substr(comma + 1)));
    }
    if (points.size() == 3) return "triangle";
    if (points.size() == 4) {
      // A square standing on a corner: the diagonals are vertical and horizontal, of equal length.
      auto [x0, y0] = points[0];
      auto [x1, y1] = points[1];
      auto [x2, y2] = points[2];
      auto [x3, y3] = points[3];
      bool axisDiagonals = std::fabs(x0 - x2) < 0.5 && std::fabs(y1 - y3) < 0.5;
      bool equalSides = std::fabs(std::hypot(x1 - x0, y1 - y0) - std::hypot(x2 - x1, y2 - y1)) < 0.5;
      return axisDiagonals && equalSides ? "diamond" : "quadrilateral";
    }
  }
  return e.tag;
}

TEST_F(ColourVisionTest, PicturesUseThePaletteColoursAndTheWiresMarks) {
  const std::filesystem::path pictures = std::filesystem::path(KRASP_TEST_ASSETS) / "pictures";
  std::set<std::string> marks;
  for (const auto& wire : WirePalette::wires) {
    marks.insert(wire.mark);
    const std::string own = lower(hex(wire.rgb));
    for (const char* kind : {"wire_", "shape_", "correct_"}) {
      const std::string file = std::string(kind) + wire.name + ".svg";
      SCOPED_TRACE(file);
      auto elements = elementsOf(pictures / file);
      ASSERT_FALSE(elements.empty());
      // The wire itself is the 16-unit stroke (drawn over a darker edge): a wire's full run,
      // and the stub entering the button.
      int cores = 0;
      for (const Element& e : elements) {
        if (attribute(e, "stroke-width") == "16") {
          EXPECT_EQ(attribute(e, "stroke"), own);
          ++cores;
        }
        for (const auto& other : WirePalette::wires) {
          if (other.rgb == wire.rgb) continue;
          for (const auto& [name, value] : e.attributes) {
            EXPECT_EQ(lower(value).find(lower(hex(other.rgb))), std::string::npos)
                << "the colour of the " << other.name << " wire in " << e.tag << " " << name;
          }
        }
      }
      EXPECT_EQ(cores, 1);
      if (std::string(kind) != "wire_") {
        // The button's plug takes the wire's colour at its middle.
        bool plugStop = std::any_of(elements.begin(), elements.end(), [&](const Element& e) {
          return e.tag == "stop" && attribute(e, "stop-color") == own;
        });
        EXPECT_TRUE(plugStop) << "no gradient stop of " << own;
      }
      // The mark: the one white shape outlined in the dark ink.
      std::vector<std::string> found;
      for (const Element& e : elements) {
        if (attribute(e, "fill") == "#ffffff" && attribute(e, "stroke") == "#1b2233") found.push_back(markKind(e));
      }
      ASSERT_EQ(found.size(), 1u);
      EXPECT_EQ(found[0], wire.mark);
    }
  }
  EXPECT_EQ(marks.size(), WirePalette::wires.size()) << "every wire has a mark of its own";
}

}  // namespace
