/*
 * Checks the generated sound files and the program that makes them. A small WAV reader turns a
 * file into samples and header fields, or into a description of what is wrong with it, and the
 * measuring helpers reduce samples to peak, loudness and pitch figures. The parameterised tests
 * run once for each entry of kSounds, while the later ones compare two sounds or run the generator
 * itself. The sounds and the generator must have been built beforehand.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/TestEnvironment.h"

namespace {

constexpr double kFullScale = 32767.0;
constexpr const char* kGenerator = KRASP_BINARY_DIR "/tools/soundgen/krasp-soundgen";

std::filesystem::path soundFile(const std::string& name) {
  return std::filesystem::path(KRASP_TEST_ASSETS) / "sounds" / (name + ".wav");
}

std::vector<std::uint8_t> readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Does not check the length, so callers make sure four bytes are there. The top byte is widened to
// unsigned first, because shifting it as an int could reach the sign bit. The bytes 44 AC 00 00 in
// hex give 0xAC44, which is 44100.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
// This one does check the length, so it may be asked about any position. The tag must have at
// least four characters.
bool tagAt(const std::vector<std::uint8_t>& b, std::size_t at, const char* tag) {
  return at + 4 <= b.size() && std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(at));
}

/// What a WAV file says about itself, read by walking its chunks.
struct WavFile {
  std::string problem;  // empty when the layout is sound
  std::uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
  std::uint32_t rate = 0, byteRate = 0;
  std::vector<std::int16_t> samples;

  // Counts each sample as one moment in time, which is right only for mono files.
  double seconds() const { return rate == 0 ? 0.0 : static_cast<double>(samples.size()) / rate; }
};

// Stops at the first fault and describes it in problem; samples are filled only when the data
// chunk is accepted. Sample data is read as 16-bit whatever the header says, so the bit depth has
// to be checked apart.
WavFile readWav(const std::filesystem::path& file) {
  WavFile wav;
  const std::vector<std::uint8_t> b = readBytes(file);
  if (b.size() < 12 || !tagAt(b, 0, "RIFF") || !tagAt(b, 8, "WAVE")) {
    wav.problem = "no RIFF/WAVE header";
    return wav;
  }
  // The RIFF size leaves out its own first 8 bytes. Adding 8ull makes the sum 64-bit, so a size
  // near the 32-bit limit cannot wrap round to a matching value.
  if (le32(b, 4) + 8ull != b.size()) {
    wav.problem = "RIFF size " + std::to_string(le32(b, 4)) + " does not match a file of " + std::to_string(b.size());
    return wav;
  }
  bool haveFormat = false;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::uint32_t size = le32(b, at + 4);
    const std::size_t body = at + 8;
    if (tagAt(b, at, "fmt ")) {
      // A format chunk that is too short or runs past the file ends the walk, and since haveFormat
      // is still false it is reported as missing.
      if (size < 16 || body + size > b.size()) break;
      wav.format = le16(b, body);
      wav.channels = le16(b, body + 2);
      wav.rate = le32(b, body + 4);
      wav.byteRate = le32(b, body + 8);
      wav.blockAlign = le16(b, body + 12);
      wav.bits = le16(b, body + 14);
      haveFormat = true;
    } else if (tagAt(b, at, "data")) {
      if (!haveFormat) {
        wav.problem = "data before fmt";
      } else if (body + size != b.size() || size % 2 != 0) {
        wav.problem = "data size " + std::to_string(size) + " does not fill the file";
      } else {
        for (std::size_t i = body; i < b.size(); i += 2) wav.samples.push_back(static_cast<std::int16_t>(le16(b, i)));
      }
      return wav;
    }
    // Chunks start on even offsets, so an odd one is followed by a pad byte that its size does not
    // count: size 5 moves on by 6. Unknown chunks are skipped this way too.
    at = body + size + (size & 1);
  }
  wav.problem = haveFormat ? "no data chunk" : "no fmt chunk";
  return wav;
}

// Looks at from up to but not including to, cut off at the end of the samples; an empty range
// gives 0. Widening to int matters because the absolute value of -32768 does not fit in 16 bits.
double peakOf(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
  int peak = 0;
  for (std::size_t i = from; i < to && i < samples.size(); ++i) peak = std::max(peak, std::abs(int{samples[i]}));
  return peak / kFullScale;
}

double rmsOf(const std::vector<std::int16_t>& samples) {
  double sum = 0.0;
  for (std::int16_t s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size())) / kFullScale;
}

/// Energy of the first difference over the energy of the signal: a crude high-pass share
/// that is tiny for a low boom and large for a hiss.
double highShare(const std::vector<std::int16_t>& samples) {
  double all = 0.0, high = 0.0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    const double d = static_cast<double>(samples[i]) - samples[i - 1];
    high += d * d;
    all += static_cast<double>(samples[i]) * samples[i];
  }
  return all > 0.0 ? high / all : 0.0;
}

// Zero counts as positive, so going from 0 up is no crossing but going from below up to 0 is. The
// sound must not be empty, as the count is divided by its length.
double zeroCrossingsPerSecond(const WavFile& wav) {
  int crossings = 0;
  for (std::size_t i = 1; i < wav.samples.size(); ++i) crossings += (wav.samples[i] >= 0) != (wav.samples[i - 1] >= 0);
  return crossings / wav.seconds();
}

/// Runs the generator with `arguments`; returns its exit status, or -1 when it did not run.
int runGenerator(const std::string& arguments, const std::filesystem::path& errors) {
  const std::string command =
      std::string("'") + kGenerator + "' " + arguments + " >/dev/null 2>'" + errors.string() + "'";
  const int status = std::system(command.c_str());
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct SoundCase {
  const char* name;
  double minSeconds, maxSeconds;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const SoundCase& sound, std::ostream* out) { *out << sound.name; }

const SoundCase kSounds[] = {
    {"cut", 0.20, 0.30},    {"explosion", 1.30, 1.70}, {"button", 0.05, 0.12},
    {"defuse", 0.60, 0.80}, {"coins", 0.40, 0.60},
};

class SoundFileTest : public KraspTest, public ::testing::WithParamInterface<SoundCase> {
 protected:
  void SetUp() override {
    KraspTest::SetUp();
    ASSERT_TRUE(std::filesystem::exists(soundFile(GetParam().name))) << soundFile(GetParam().name);
    wav_ = readWav(soundFile(GetParam().name));
    // Comparing with an empty text puts the reader's explanation into the failure message, and the
    // fatal check skips the test body for a malformed file.
    ASSERT_EQ(wav_.problem, "");
  }
  WavFile wav_;
};

TEST_P(SoundFileTest, HeaderIsMono16BitPcmAt44100) {
  EXPECT_EQ(wav_.format, 1) << "PCM";
  EXPECT_EQ(wav_.channels, 1);
  EXPECT_EQ(wav_.rate, 44100u);
  EXPECT_EQ(wav_.bits, 16);
  EXPECT_EQ(wav_.blockAlign, 2);
  EXPECT_EQ(wav_.byteRate, 44100u * 2);
}

TEST_P(SoundFileTest, LastsAsLongAsIntended) {
  EXPECT_GE(wav_.seconds(), GetParam().minSeconds);
  EXPECT_LE(wav_.seconds(), GetParam().maxSeconds);
}

TEST_P(SoundFileTest, IsAudibleWithASensiblePeakAndNoClipping) {
  EXPECT_GT(rmsOf(wav_.samples), 0.03) << "too quiet";
  const double peak = peakOf(wav_.samples, 0, wav_.samples.size());
  EXPECT_GE(peak, 0.49);
  EXPECT_LE(peak, 0.9);
  const auto clipped =
      std::count_if(wav_.samples.begin(), wav_.samples.end(), [](std::int16_t s) { return s >= 32767 || s <= -32767; });
  EXPECT_LE(clipped, 4);
}

TEST_P(SoundFileTest, StartsAndEndsInSilence) {
  // These come to 88 and 220 samples. The length check below keeps n - fiveMs from wrapping round,
  // as both are unsigned.
  const std::size_t twoMs = 44100 * 2 / 1000, fiveMs = 44100 * 5 / 1000;
  const std::size_t n = wav_.samples.size();
  ASSERT_GT(n, twoMs + fiveMs);
  // A hundredth of full scale allows sample values up to 327.
  EXPECT_LT(peakOf(wav_.samples, 0, twoMs), 0.01) << "clicks in";
  EXPECT_LT(peakOf(wav_.samples, n - fiveMs, n), 0.01) << "clicks out";
}

TEST_P(SoundFileTest, LoadsIntoTheMixerAtItsFullLength) {
  // SDL picks its audio driver during SDL_Init, so the variable has to be set before that call.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    // The text is copied before SDL_Quit, and the shutdown comes first because GTEST_SKIP returns
    // from the test at once.
    const std::string why = Mix_GetError();
    SDL_Quit();
    GTEST_SKIP() << "the dummy audio driver cannot open: " << why;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // The device may open with other settings than those requested, so the length is worked out from
  // what it really uses.
  ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
  Mix_Chunk* chunk = Mix_LoadWAV(soundFile(GetParam().name).c_str());
  EXPECT_NE(chunk, nullptr) << Mix_GetError();
  if (chunk != nullptr) {
    // With 16 bits, two channels and 44100 Hz this is 2 * 2 * 44100 = 176400 bytes a second, so a
    // chunk of 44100 bytes lasts 0.25 s.
    const double bytesPerSecond = static_cast<double>(SDL_AUDIO_BITSIZE(format)) / 8.0 * channels * frequency;
    EXPECT_NEAR(chunk->alen / bytesPerSecond, wav_.seconds(), 0.01) << "converted to the device format whole";
    Mix_FreeChunk(chunk);
  }
  Mix_CloseAudio();
  SDL_Quit();
}

INSTANTIATE_TEST_SUITE_P(Sounds, SoundFileTest, ::testing::ValuesIn(kSounds),
                         [](const ::testing::TestParamInfo<SoundCase>& param) {
                           // GoogleTest needs these names to be unique and made of letters, digits
                           // or underscores, which limits what a new entry in kSounds may be
                           // called.
                           return std::string(param.param.name);
                         });

using SoundGenTest = KraspTest;

TEST_F(SoundGenTest, ExplosionIsFarLowerPitchedThanTheCut) {
  const WavFile explosion = readWav(soundFile("explosion"));
  const WavFile cut = readWav(soundFile("cut"));
  ASSERT_EQ(explosion.problem, "");
  ASSERT_EQ(cut.problem, "");
  // Both measures compare the two sounds with each other, so the test holds however loud either
  // one is.
  EXPECT_LT(highShare(explosion.samples), 0.1 * highShare(cut.samples));
  EXPECT_LT(zeroCrossingsPerSecond(explosion), 0.1 * zeroCrossingsPerSecond(cut));
  // The thump and rumble sit well below 200 Hz (a 200 Hz tone crosses zero 400 times a second).
  EXPECT_LT(zeroCrossingsPerSecond(explosion), 400.0);
}

TEST_F(SoundGenTest, RegeneratingGivesByteIdenticalFiles) {
  const auto outDir = dataDir() / "regenerated" / "sounds";
  ASSERT_EQ(runGenerator("'" + outDir.string() + "'", dataDir() / "errors.txt"), 0)
      << "the generator is built at " << kGenerator;
  for (const SoundCase& sound : kSounds) {
    const auto fresh = readBytes(outDir / (std::string(sound.name) + ".wav"));
    // Two missing files would both read as empty and compare equal, so the fresh one must have
    // content first.
    EXPECT_FALSE(fresh.empty()) << sound.name;
    EXPECT_TRUE(fresh == readBytes(soundFile(sound.name))) << sound.name << " differs from the build's";
  }
}

// A regular file stands where a folder is needed, once as a parent and once as the output folder
// itself. The message is checked along with the status, so a failure for another reason does not
// pass.
TEST_F(SoundGenTest, GeneratorFailsWithoutAUsableOutputFolder) {
  const auto errors = dataDir() / "errors.txt";
  std::ofstream(dataDir() / "plain-file") << "not a folder";
  struct Case {
    std::string arguments, says;
  };
  const Case cases[] = {
      {"", "usage"},
      {"one two", "usage"},
      {"'" + (dataDir() / "plain-file" / "sounds").string() + "'", "cannot create"},
      {"'" + (dataDir() / "plain-file").string() + "'", "cannot create"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(runGenerator(c.arguments, errors), 0) << c.arguments;
    std::ifstream in(errors);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find(c.says), std::string::npos) << c.arguments << " said: " << said;
  }
  EXPECT_FALSE(std::filesystem::exists(dataDir() / "plain-file" / "sounds"));
}

}  // namespace
