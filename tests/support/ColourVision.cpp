/*
 * Turns sRGB colours into figures that can be compared: luminance and contrast, the look under a
 * colour deficiency, and distances in CIELAB. Luminance, simulation and the Lab conversion first
 * undo the sRGB curve through toLinear, because their weights and matrices apply to linear light;
 * composite deliberately stays on the encoded values. For a perceived difference, colours pass
 * through simulate, then toLab, then one of the deltaE functions. Everything is a pure function of
 * its arguments, with no shared state or call order.
 */
#include "tests/support/ColourVision.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using engine::Color;

namespace {

using Matrix = double[3][3];

// Simulation matrices for dichromacy at severity 1.0, for linear RGB, from G. M. Machado,
// M. M. Oliveira and L. A. F. Fernandes, "A Physiologically-based Model for Simulation of
// Color Vision Deficiency", IEEE Transactions on Visualization and Computer Graphics 15(6),
// 2009, pp. 1291-1298: their matrices for protanopia, deuteranopia and tritanopia.
constexpr Matrix kProtanopia = {
    {0.152286, 1.052583, -0.204868},
    {0.114503, 0.786281, 0.099216},
    {-0.003882, -0.048116, 1.051998},
};
constexpr Matrix kDeuteranopia = {
    {0.367322, 0.860646, -0.227968},
    {0.280085, 0.672501, 0.047413},
    {-0.011820, 0.042940, 0.968881},
};
constexpr Matrix kTritanopia = {
    {1.255528, -0.076749, -0.178779},
    {-0.078411, 0.930809, 0.147602},
    {0.004733, 0.691367, 0.303900},
};

// The D65 white point of sRGB in XYZ, Y = 1.
constexpr double kWhiteX = 0.95047, kWhiteY = 1.0, kWhiteZ = 1.08883;

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }
double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// Cube root with a straight line near zero. The two pieces meet at t = (6/29)^3, where both give
// 6/29, so there is no jump. At t = 0 the line gives 4/29, which makes L* = 116 * 4/29 - 16 = 0
// for black.
double labCurve(double t) {
  constexpr double delta = 6.0 / 29.0;
  return t > delta * delta * delta ? std::cbrt(t) : t / (3 * delta * delta) + 4.0 / 29.0;
}

/// Hue angle in degrees, 0..360; 0 for a neutral colour.
double hueAngle(double b, double a) {
  if (a == 0 && b == 0) return 0;
  double h = degrees(std::atan2(b, a));
  // atan2 answers in -180..180, so the lower half is shifted up: -90 becomes 270.
  return h < 0 ? h + 360 : h;
}

}  // namespace

Color ColourVision::fromRgb(std::uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, 1};
}

double ColourVision::toLinear(double srgb) {
  return srgb <= 0.04045 ? srgb / 12.92 : std::pow((srgb + 0.055) / 1.055, 2.4);
}

double ColourVision::toSrgb(double linear) {
  return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

double ColourVision::relativeLuminance(Color colour) {
  // WCAG 2 uses 0.03928 as the knee of the sRGB curve; no 8-bit value falls between it
  // and the standard's 0.04045, so both give the same luminance.
  return 0.2126 * toLinear(colour.r) + 0.7152 * toLinear(colour.g) + 0.0722 * toLinear(colour.b);
}

double ColourVision::contrastRatio(Color first, Color second) {
  double a = relativeLuminance(first), b = relativeLuminance(second);
  // The lighter colour goes on top, so argument order is irrelevant and the result is at least 1.
  // The 0.05 terms also keep black from dividing by zero: white on black is 1.05 / 0.05 = 21.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

Color ColourVision::composite(Color top, Color below) {
  // An alpha outside 0..1 would extrapolate past both colours. With 0.25, a channel of 0.2 over
  // 1.0 gives 0.05 + 0.75 = 0.8.
  float a = std::clamp(top.a, 0.0f, 1.0f);
  return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a), top.b * a + below.b * (1 - a), 1};
}

Color ColourVision::simulate(Color colour, Deficiency deficiency) {
  // Each deficiency other than None must set this before the loop dereferences it, so a new
  // enumerator needs its own case.
  const Matrix* matrix = nullptr;
  switch (deficiency) {
    case Deficiency::None:
      return colour;
    case Deficiency::Protanopia:
      matrix = &kProtanopia;
      break;
    case Deficiency::Deuteranopia:
      matrix = &kDeuteranopia;
      break;
    case Deficiency::Tritanopia:
      matrix = &kTritanopia;
      break;
  }
  const double in[3] = {toLinear(colour.r), toLinear(colour.g), toLinear(colour.b)};
  float out[3];
  for (int row = 0; row < 3; ++row) {
    double sum = 0;
    // Each matrix row sums to about 1, so equal inputs come out equal and greys survive the
    // simulation.
    for (int column = 0; column < 3; ++column) sum += (*matrix)[row][column] * in[column];
    // Negative and above-one coefficients can push a sum out of range: for pure green the first
    // protanopia row gives 1.052583, which is cut to 1 before encoding.
    out[row] = static_cast<float>(toSrgb(std::clamp(sum, 0.0, 1.0)));
  }
  return {out[0], out[1], out[2], colour.a};
}

ColourVision::Lab ColourVision::toLab(Color colour) {
  const double r = toLinear(colour.r), g = toLinear(colour.g), b = toLinear(colour.b);
  // The coefficients of each row add up to the matching white point component, so white gives
  // three ratios of 1 and lands on L* = 100, a* = b* = 0. Change the matrix and the white point
  // together.
  const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
  const double fx = labCurve(x / kWhiteX), fy = labCurve(y / kWhiteY), fz = labCurve(z / kWhiteZ);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double ColourVision::deltaE76(const Lab& first, const Lab& second) {
  return std::sqrt((first.L - second.L) * (first.L - second.L) + (first.a - second.a) * (first.a - second.a) +
                   (first.b - second.b) * (first.b - second.b));
}

double ColourVision::deltaE2000(const Lab& first, const Lab& second) {
  // As in G. Sharma, W. Wu and E. N. Dalal, "The CIEDE2000 color-difference formula:
  // implementation notes, supplementary test data, and mathematical observations", Color
  // Research and Application 30(1), 2005.
  const double c1 = std::hypot(first.a, first.b), c2 = std::hypot(second.a, second.b);
  const double meanC = (c1 + c2) / 2;
  const double meanC7 = std::pow(meanC, 7);
  // Stretches a* for dull colours: g is 0.5 at zero chroma, scaling a* by 1.5, and fades towards 0
  // as chroma grows.
  const double g = 0.5 * (1 - std::sqrt(meanC7 / (meanC7 + std::pow(25.0, 7))));
  const double a1 = (1 + g) * first.a, a2 = (1 + g) * second.a;
  const double cp1 = std::hypot(a1, first.b), cp2 = std::hypot(a2, second.b);
  const double hp1 = hueAngle(first.b, a1), hp2 = hueAngle(second.b, a2);

  const double dL = second.L - first.L;
  const double dC = cp2 - cp1;
  double dh = 0;
  // A neutral colour has no hue, so its hue difference stays 0. Otherwise the shorter way round is
  // taken: from 350 to 10 degrees, -340 becomes 20.
  if (cp1 * cp2 != 0) {
    dh = hp2 - hp1;
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(radians(dh / 2));

  const double meanL = (first.L + second.L) / 2;
  const double meanCp = (cp1 + cp2) / 2;
  // The plain sum is right when one colour is neutral: hueAngle gave that one 0, leaving the
  // other's hue.
  double meanH = hp1 + hp2;
  if (cp1 * cp2 != 0) {
    if (std::fabs(hp1 - hp2) <= 180) {
      meanH = (hp1 + hp2) / 2;
    } else if (hp1 + hp2 < 360) {
      // Hues more than 180 apart are averaged across the 0/360 seam: 340 and 10 give (350 + 360) /
      // 2 = 355, where the plain mean of 175 would point the opposite way. In the branch below,
      // 350 and 30 give 10.
      meanH = (hp1 + hp2 + 360) / 2;
    } else {
      meanH = (hp1 + hp2 - 360) / 2;
    }
  }
  const double t = 1 - 0.17 * std::cos(radians(meanH - 30)) + 0.24 * std::cos(radians(2 * meanH)) +
                   0.32 * std::cos(radians(3 * meanH + 6)) - 0.20 * std::cos(radians(4 * meanH - 63));
  const double dTheta = 30 * std::exp(-((meanH - 275) / 25) * ((meanH - 275) / 25));
  const double meanCp7 = std::pow(meanCp, 7);
  const double rc = 2 * std::sqrt(meanCp7 / (meanCp7 + std::pow(25.0, 7)));
  // Equals 1 at a mean lightness of 50 and grows towards both ends, so the same lightness step
  // counts for less near black or white.
  const double sl = 1 + 0.015 * (meanL - 50) * (meanL - 50) / std::sqrt(20 + (meanL - 50) * (meanL - 50));
  const double sc = 1 + 0.045 * meanCp;
  const double sh = 1 + 0.015 * meanCp * t;
  // Couples the chroma and hue differences. dTheta peaks at a mean hue of 275 degrees and dies
  // away quickly around it, so elsewhere this term is close to 0.
  const double rt = -std::sin(radians(2 * dTheta)) * rc;
  const double l = dL / sl, c = dC / sc, h = dH / sh;
  return std::sqrt(l * l + c * c + h * h + rt * c * h);
}
