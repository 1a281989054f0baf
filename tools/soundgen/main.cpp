// krasp-soundgen: synthesises the game's sound effects.
//
//   krasp-soundgen OUTDIR   writes cut.wav, explosion.wav, button.wav, defuse.wav and
//                           coins.wav (mono, 16-bit, 44100 Hz) into OUTDIR, creating it
//
// The noise comes from fixed seeds, so the files are the same on every run.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "SoundEffects.h"
#include "WavWriter.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: krasp-soundgen OUTDIR\n", stderr);
    return 2;
  }
  const std::filesystem::path outDir = argv[1];
  std::error_code error;
  std::filesystem::create_directories(outDir, error);
  if (error || !std::filesystem::is_directory(outDir)) {
    std::fprintf(stderr, "krasp-soundgen: cannot create %s: %s\n", outDir.c_str(),
                 error ? error.message().c_str() : "not a folder");
    return 1;
  }
  for (const soundgen::SoundEffect& sound : soundgen::allSoundEffects()) {
    std::string why;
    const auto file = outDir / (sound.name + ".wav");
    if (!soundgen::WavWriter::write(file, sound.samples, soundgen::kSampleRate, why)) {
      std::fprintf(stderr, "krasp-soundgen: %s\n", why.c_str());
      return 1;
    }
    double peak = 0.0;
    for (double s : sound.samples) peak = std::fmax(peak, std::fabs(s));
    std::printf("%s.wav: %.3f s, peak %.2f\n", sound.name.c_str(),
                static_cast<double>(sound.samples.size()) / soundgen::kSampleRate, peak);
  }
  return 0;
}
