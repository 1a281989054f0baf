#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr std::uint32_t kSampleRate = 44100;

/// One finished sound: its file name without ".wav" and its mono samples in [-1, 1].
struct SoundEffect {
  std::string name;
  std::vector<double> samples;
};

/// A wire snipped: a filtered noise burst with a metallic ring and a short click (0.25 s).
SoundEffect makeCut();
/// The bomb going off: a falling low thump, low-passed noise and a long rumble (1.5 s).
SoundEffect makeExplosion();
/// A soft UI tap: a short 1.2 kHz blip (0.08 s).
SoundEffect makeButton();
/// The bomb defused: a rising C5-E5-G5 arpeggio with a gentle shimmer (0.7 s).
SoundEffect makeDefuse();
/// A coin payout: B5 then E6 bell dings and a softer echo (0.5 s).
SoundEffect makeCoins();

/// Every sound of the game, in a fixed order.
std::vector<SoundEffect> allSoundEffects();

}  // namespace soundgen
