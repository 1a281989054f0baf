/*
 * Plays generated sounds through SDL_mixer on the dummy driver and checks channel use, reporting
 * of bad sounds and release of the device. The fixture writes one valid tone and one broken file
 * into a temporary assets folder and points the configuration there, with sound switched on. Tests
 * then open the shared AudioDevice before they create a SoundPlayer, and read the outcome from the
 * mixer's channels, the Debug log and the Outbox. Teardown closes the device so that no sound
 * outlives its test.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/base/Debug.h"
#include "platform/base/Outbox.h"
#include "platform/device/Application.h"
#include "platform/media/Audio.h"
#include "platform/media/AudioDevice.h"
#include "platform/media/SoundPlayer.h"
#include "tests/support/TestEnvironment.h"

using namespace engine;

namespace {

/// Writes a mono 16-bit WAV of a tone lasting `seconds`.
void writeTone(const std::filesystem::path& file, double seconds) {
  const std::uint32_t rate = 22050;
  const auto samples = static_cast<std::uint32_t>(rate * seconds);
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  // The RIFF size counts everything after itself: 36 bytes of headers plus the data. Two seconds
  // are 44100 samples or 88200 data bytes, so the field holds 88236.
  u32(36 + samples * 2);
  out << "WAVEfmt ";
  // In order: format chunk size, PCM, one channel, sample rate, bytes a second, bytes a frame and
  // bits a sample. The values are written in the machine's own byte order, which matches WAV on
  // little-endian hosts.
  u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  out << "data";
  u32(samples * 2);
  for (std::uint32_t i = 0; i < samples; ++i) {
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.05))));
  }
}

/// The shared device on SDL's dummy audio driver, so no sound card is needed.
class SoundPlayerTest : public KraspTest {
 protected:
  void SetUp() override {
    KraspTest::SetUp();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto assets = dataDir() / "assets";
    std::filesystem::create_directories(assets / "sounds");
    // Two seconds are long enough for sounds started one after another to be still playing when
    // they are counted.
    writeTone(assets / "sounds" / "beep.wav", 2.0);
    std::ofstream(assets / "sounds" / "noise.wav") << "not a sound";
    Application::Config config = Application::config();
    config.assetsDir = assets;
    config.headless = false;
    config.mute = false;
    Application::configure(config);
  }
  void TearDown() override {
    // An installed player was a local of its test and is destroyed by now, so Audio must not keep
    // pointing at it.
    Audio::setPlayer(nullptr);
    AudioDevice::close();
    KraspTest::TearDown();
  }
  static int warningsAbout(const std::string& name) {
    int count = 0;
    for (const auto& entry : Debug::entries()) {
      count += entry.severity == LogSeverity::Warning && entry.text.find(name) != std::string::npos;
    }
    return count;
  }
};

TEST_F(SoundPlayerTest, PlaysOnFreeChannelsButNeverOnTheSpeechChannel) {
  ASSERT_TRUE(AudioDevice::open()) << Mix_GetError();
  SoundPlayer player;
  std::set<int> used;
  // With -1 the mixer changes nothing and returns the number of channels. If it were 8, seven
  // plays would fill all but the speech channel and the eighth would return -1.
  int channels = Mix_AllocateChannels(-1);
  for (int i = 0; i < channels - 1; ++i) {
    int channel = player.play("beep");
    ASSERT_GE(channel, 0) << "play " << i;
    EXPECT_NE(channel, AudioDevice::kSpeechChannel);
    EXPECT_TRUE(Mix_Playing(channel));
    used.insert(channel);
  }
  EXPECT_EQ(used.size(), static_cast<std::size_t>(channels - 1)) << "each sound on a channel of its own";
  EXPECT_EQ(player.play("beep"), -1) << "every channel but speech is busy";
  EXPECT_FALSE(Mix_Playing(AudioDevice::kSpeechChannel));
}

TEST_F(SoundPlayerTest, MissingOrBrokenSoundsAreSilentAndReportedOnce) {
  ASSERT_TRUE(AudioDevice::open());
  SoundPlayer player;
  // The two names cover a file that does not exist and one that exists but cannot be decoded.
  // Playing each twice shows that the warning is not repeated.
  for (const char* name : {"no_such_sound", "noise"}) {
    EXPECT_EQ(player.play(name), -1) << name;
    EXPECT_EQ(player.play(name), -1) << name;
    EXPECT_EQ(warningsAbout(name), 1) << name;
  }
  EXPECT_GE(player.play("beep"), 1);
}

TEST_F(SoundPlayerTest, InstalledPlayerMakesAudioPlayHeard) {
  ASSERT_TRUE(AudioDevice::open());
  SoundPlayer player;
  player.install();
  // For channel -1 the mixer returns how many channels are playing, so the count goes from 0 to 1.
  EXPECT_EQ(Mix_Playing(-1), 0);
  Audio::play("beep");
  EXPECT_EQ(Mix_Playing(-1), 1);
  EXPECT_EQ(Outbox::find("sound").size(), 1u) << "still recorded for the tests and the driver";
}

TEST_F(SoundPlayerTest, ReleasingTheDeviceAtTheEndStopsEverySoundAndKeepsItShut) {
  ASSERT_TRUE(AudioDevice::open());
  {
    SoundPlayer player;
    ASSERT_GE(player.play("beep"), 0);
    ASSERT_GE(player.play("beep"), 0);
    ASSERT_EQ(Mix_Playing(-1), 2);
    AudioDevice::release();
    EXPECT_EQ(Mix_Playing(-1), 0) << "stopped at once, so that the sounds can be freed";
    EXPECT_FALSE(AudioDevice::isOpen());
    EXPECT_EQ(player.play("beep"), -1) << "nothing is heard after";
  }  // frees its sounds
  EXPECT_FALSE(AudioDevice::open()) << "the device is left to the system, not opened again";
  // Closing does not undo a release: a later open is still refused.
  AudioDevice::close();
  EXPECT_FALSE(AudioDevice::open());
}

TEST_F(SoundPlayerTest, WithoutADeviceNothingIsPlayedNorReported) {
  Application::Config config = Application::config();
  // Muting is enough to keep the device from opening, even though the fixture has turned headless
  // off.
  config.mute = true;
  Application::configure(config);
  ASSERT_FALSE(AudioDevice::open());
  SoundPlayer player;
  EXPECT_EQ(player.play("beep"), -1);
  EXPECT_EQ(player.play("no_such_sound"), -1);
  EXPECT_EQ(warningsAbout("no_such_sound"), 0);
}

}  // namespace
