#pragma once

#include <array>
#include <cstdint>

/// The four wire colours, 0xRRGGBB, in wire position order ("0" blue ... "3" green). They
/// are the colours of the wire and button pictures (assets/pictures/wire_*.svg, shape_*.svg,
/// correct_*.svg), chosen to stay apart for the common colour-vision deficiencies; each
/// wire also carries its own mark (circle, triangle, square, diamond).
class WirePalette {
 public:
  static constexpr std::uint32_t blue = 0x0072B2;
  static constexpr std::uint32_t yellow = 0xF0E442;
  static constexpr std::uint32_t red = 0xD55E00;
  static constexpr std::uint32_t green = 0x009E73;

  struct Wire {
    const char* name;  ///< as in the picture names: "wire_<name>", "shape_<name>"
    std::uint32_t rgb;
    const char* mark;  ///< the white mark on the wire's end and on its button
  };
  static constexpr std::array<Wire, 4> wires{{
      {"blue", blue, "circle"},
      {"yellow", yellow, "triangle"},
      {"red", red, "square"},
      {"green", green, "diamond"},
  }};
};
