#include "SoundEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "NoiseGenerator.h"

namespace soundgen {
namespace {

constexpr double kRate = kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Every sound starts this late so its first samples are silence, however sharp the attack.
constexpr double kOnset = 0.002;

std::vector<double> silence(double seconds) {
  return std::vector<double>(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0);
}

/// Seconds since the sound's onset for sample `i` (negative before it).
double timeOf(std::size_t i) { return static_cast<double>(i) / kRate - kOnset; }

/// A smooth rise over `attack` seconds, then an exponential decay with time constant `tau`.
double attackDecay(double t, double attack, double tau) {
  if (t < 0.0) return 0.0;
  if (t < attack) return 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
  return std::exp(-(t - attack) / tau);
}

/// One-pole low-pass filter; the cut-off may change on every sample.
class OnePole {
 public:
  double lowPass(double x, double cutoff) {
    const double a = 1.0 - std::exp(-kTwoPi * cutoff / kRate);
    y_ += a * (x - y_);
    return y_;
  }
  double highPass(double x, double cutoff) { return x - lowPass(x, cutoff); }

 private:
  double y_ = 0.0;
};

/// Two-pole band-pass filter (constant peak gain), fixed centre and Q.
class BandPass {
 public:
  BandPass(double centre, double q) {
    const double w = kTwoPi * centre / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    b0_ = alpha / a0;
    b2_ = -alpha / a0;
    a1_ = -2.0 * std::cos(w) / a0;
    a2_ = (1.0 - alpha) / a0;
  }
  double process(double x) {
    const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  double b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

double peakOf(const std::vector<double>& samples) {
  double peak = 0.0;
  for (double s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

/// Scales the samples so the loudest one reaches `peak`.
void normalise(std::vector<double>& samples, double peak) {
  const double current = peakOf(samples);
  if (current <= 0.0) return;
  for (double& s : samples) s *= peak / current;
}

/// Adds `part` scaled to its own peak `level`, so the mix does not depend on filter gains.
void mixIn(std::vector<double>& into, std::vector<double> part, double level) {
  normalise(part, level);
  for (std::size_t i = 0; i < into.size() && i < part.size(); ++i) into[i] += part[i];
}

/// Raised-cosine fades at both ends so the sound neither starts nor stops with a click.
void fadeEnds(std::vector<double>& samples, double fadeIn, double fadeOut) {
  const auto n = samples.size();
  const auto in = std::min(n, static_cast<std::size_t>(fadeIn * kRate));
  const auto out = std::min(n, static_cast<std::size_t>(fadeOut * kRate));
  for (std::size_t i = 0; i < in; ++i) {
    samples[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(in));
  }
  for (std::size_t i = 0; i < out; ++i) {
    const double gain = 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(out));
    samples[n - 1 - i] *= gain;
  }
}

/// Finishes a sound: fades, then the final peak level.
SoundEffect finish(std::string name, std::vector<double> samples, double fadeOut, double peak) {
  fadeEnds(samples, kOnset, fadeOut);
  normalise(samples, peak);
  return {std::move(name), std::move(samples)};
}

/// A bell-like ding: inharmonic partials, the higher ones dying sooner.
void addDing(std::vector<double>& into, double start, double frequency, double level) {
  struct Partial {
    double ratio, amplitude, tau;
  };
  constexpr Partial kPartials[] = {
      {1.0, 1.0, 0.14}, {2.0, 0.45, 0.08}, {2.76, 0.30, 0.06}, {5.40, 0.15, 0.03}, {8.93, 0.07, 0.015}};
  for (std::size_t i = 0; i < into.size(); ++i) {
    const double t = timeOf(i) - start;
    if (t < 0.0) continue;
    double value = 0.0;
    for (const Partial& p : kPartials) {
      value += p.amplitude * attackDecay(t, 0.0008, p.tau) * std::sin(kTwoPi * frequency * p.ratio * t);
    }
    into[i] += level * value;
  }
}

/// One soft arpeggio note with a slight vibrato, a detuned twin and a trembling high partial.
void addChime(std::vector<double>& into, double start, double frequency, double tau) {
  constexpr double kVibratoRate = 5.5;
  constexpr double kVibratoDepth = 0.003;
  for (std::size_t i = 0; i < into.size(); ++i) {
    const double t = timeOf(i) - start;
    if (t < 0.0) continue;
    // Phase of a tone whose frequency wobbles by ±kVibratoDepth.
    const double wobble = kVibratoDepth / (kTwoPi * kVibratoRate) * (1.0 - std::cos(kTwoPi * kVibratoRate * t));
    const double phase = kTwoPi * frequency * (t + wobble);
    const double tone = std::sin(phase) + 0.25 * std::sin(2.0 * phase) + 0.08 * std::sin(3.0 * phase);
    const double twin = 0.35 * std::sin(phase * 1.004);
    const double shimmer = 0.06 * (0.5 + 0.5 * std::sin(kTwoPi * 9.0 * t)) * std::sin(4.0 * phase);
    into[i] += attackDecay(t, 0.012, tau) * (tone + twin + shimmer);
  }
}

}  // namespace

SoundEffect makeCut() {
  NoiseGenerator noise(0xC07C07);
  std::vector<double> samples = silence(0.25);

  // The snip: noise through a band-pass around 4.5 kHz, sharp attack, fast decay.
  std::vector<double> snip(samples.size(), 0.0);
  BandPass band(4500.0, 1.2);
  OnePole hiss;
  for (std::size_t i = 0; i < snip.size(); ++i) {
    const double t = timeOf(i);
    const double n = noise.next();
    snip[i] = (band.process(n) + 0.3 * hiss.highPass(n, 6000.0)) * attackDecay(t, 0.0015, 0.022);
  }
  mixIn(samples, std::move(snip), 1.0);

  // The blades ringing: a few inharmonic metal partials.
  std::vector<double> ring(samples.size(), 0.0);
  constexpr double kRing[][2] = {{3170.0, 0.35}, {4810.0, 0.25}, {6930.0, 0.18}};
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const double t = timeOf(i);
    for (const auto& partial : kRing) ring[i] += partial[1] * std::sin(kTwoPi * partial[0] * std::max(t, 0.0));
    ring[i] *= attackDecay(t, 0.0015, 0.045);
  }
  mixIn(samples, std::move(ring), 0.45);

  // The click of the blades meeting, then a smaller tick as they close.
  std::vector<double> click(samples.size(), 0.0);
  for (std::size_t i = 0; i < click.size(); ++i) {
    for (const auto& [start, level] : {std::pair{0.0, 1.0}, std::pair{0.016, 0.45}}) {
      const double t = timeOf(i) - start;
      if (t >= 0.0) click[i] += level * attackDecay(t, 0.0003, 0.0007) * std::sin(kTwoPi * 7500.0 * t);
    }
  }
  mixIn(samples, std::move(click), 0.7);

  return finish("cut", std::move(samples), 0.02, 0.8);
}

SoundEffect makeExplosion() {
  NoiseGenerator noise(0xB00B5);
  std::vector<double> samples = silence(1.5);
  const std::size_t n = samples.size();

  // The thump: a sine falling from 90 Hz to 35 Hz.
  std::vector<double> thump(n, 0.0);
  double phase = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = timeOf(i);
    if (t < 0.0) continue;
    const double frequency = 35.0 + 55.0 * std::exp(-t / 0.15);
    thump[i] = std::sin(phase) * attackDecay(t, 0.006, 0.4);
    phase += kTwoPi * frequency / kRate;
  }
  mixIn(samples, std::move(thump), 1.0);

  // The blast: noise through a low-pass that closes from about 2 kHz to 180 Hz,
  // with a brighter crack at the very start.
  std::vector<double> blast(n, 0.0);
  std::vector<double> crack(n, 0.0);
  OnePole first, second, crackFilter;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = timeOf(i);
    const double white = noise.next();
    const double cutoff = 180.0 + 1800.0 * std::exp(-std::max(t, 0.0) / 0.12);
    blast[i] = second.lowPass(first.lowPass(white, cutoff), cutoff) * attackDecay(t, 0.003, 0.45);
    crack[i] = crackFilter.lowPass(white, 2500.0) * attackDecay(t, 0.002, 0.04);
  }
  mixIn(samples, std::move(blast), 0.8);
  mixIn(samples, std::move(crack), 0.3);

  // The rumble: very low noise, slowly swelling and fading, lasting to the end.
  std::vector<double> rumble(n, 0.0);
  OnePole low1, low2;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = timeOf(i);
    const double swell = 0.6 + 0.4 * std::sin(kTwoPi * 5.3 * t + 0.7 * std::sin(kTwoPi * 1.7 * t));
    rumble[i] = low2.lowPass(low1.lowPass(noise.next(), 60.0), 60.0) * swell * attackDecay(t, 0.05, 0.6);
  }
  mixIn(samples, std::move(rumble), 0.5);

  // A gentle saturation makes it loud without clipping.
  normalise(samples, 1.0);
  for (double& s : samples) s = std::tanh(1.6 * s) / std::tanh(1.6);

  return finish("explosion", std::move(samples), 0.3, 0.88);
}

SoundEffect makeButton() {
  std::vector<double> samples = silence(0.08);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double t = timeOf(i);
    if (t < 0.0) continue;
    const double tone = std::sin(kTwoPi * 1200.0 * t) + 0.2 * std::sin(kTwoPi * 2400.0 * t);
    samples[i] = tone * attackDecay(t, 0.0015, 0.012);
  }
  return finish("button", std::move(samples), 0.01, 0.55);
}

SoundEffect makeDefuse() {
  std::vector<double> samples = silence(0.7);
  addChime(samples, 0.00, 523.25, 0.16);  // C5
  addChime(samples, 0.14, 659.25, 0.16);  // E5
  addChime(samples, 0.28, 783.99, 0.22);  // G5
  return finish("defuse", std::move(samples), 0.12, 0.7);
}

SoundEffect makeCoins() {
  std::vector<double> samples = silence(0.5);
  addDing(samples, 0.000, 987.77, 0.8);    // B5
  addDing(samples, 0.075, 1318.51, 1.0);   // E6
  addDing(samples, 0.190, 1318.51, 0.45);  // E6, softer
  return finish("coins", std::move(samples), 0.06, 0.7);
}

std::vector<SoundEffect> allSoundEffects() {
  std::vector<SoundEffect> all;
  all.push_back(makeCut());
  all.push_back(makeExplosion());
  all.push_back(makeButton());
  all.push_back(makeDefuse());
  all.push_back(makeCoins());
  return all;
}

}  // namespace soundgen
