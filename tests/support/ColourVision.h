#pragma once

#include <cstdint>

#include "platform/base/Math.h"

/// Colour maths for readability checks: WCAG 2 relative luminance and contrast ratio,
/// alpha compositing as the renderer blends, dichromacy simulation (Machado, Oliveira and
/// Fernandes 2009), sRGB to CIELAB (D65) and the CIE76 and CIEDE2000 colour differences.
class ColourVision {
 public:
  enum class Deficiency { None, Protanopia, Deuteranopia, Tritanopia };

  /// A CIELAB colour: lightness L* (0..100) and the opponent axes a* (green-red) and
  /// b* (blue-yellow).
  struct Lab {
    double L = 0, a = 0, b = 0;
  };

  /// An opaque colour from 0xRRGGBB.
  static engine::Color fromRgb(std::uint32_t rgb);
  /// An sRGB channel (0..1) in linear light, and back.
  static double toLinear(double srgb);
  static double toSrgb(double linear);

  /// WCAG 2 relative luminance of the colour's RGB (alpha ignored).
  static double relativeLuminance(engine::Color colour);
  /// WCAG 2 contrast ratio, 1 to 21 (alpha ignored).
  static double contrastRatio(engine::Color first, engine::Color second);
  /// `top` drawn over the opaque `below` with its alpha, blended on sRGB values as SDL does.
  static engine::Color composite(engine::Color top, engine::Color below);

  /// How a dichromat of the given kind sees the colour, at full severity.
  static engine::Color simulate(engine::Color colour, Deficiency deficiency);

  /// CIELAB of an sRGB colour under D65.
  static Lab toLab(engine::Color colour);
  /// Euclidean distance in CIELAB.
  static double deltaE76(const Lab& first, const Lab& second);
  /// CIEDE2000 with kL = kC = kH = 1.
  static double deltaE2000(const Lab& first, const Lab& second);
};
