/*
 * Tests speech from text to sound at three levels: direct synthesis into samples, conversion of
 * those samples to a device's format, and an EspeakSpeech object that queues and plays. The
 * object's tests follow its order of use: initialise, queue, pump repeatedly, stop, shutdown.
 * Without a device the calls are only seen in the Outbox, while the playback fixture opens SDL's
 * dummy driver so that speaking can be observed. The engine state is shared by the whole process,
 * which matters to the test of a failed start.
 */
#include <gtest/gtest.h>

#include <SDL_audio.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Debug.h"
#include "platform/base/Outbox.h"
#include "platform/device/Application.h"
#include "platform/media/AudioDevice.h"
#include "platform/media/EspeakSpeech.h"
#include "tests/support/TestEnvironment.h"

using namespace engine;

namespace {

int peak(const std::vector<std::int16_t>& samples) {
  int highest = 0;
  // Widening to int comes before abs, so the lowest sample, -32768, gives 32768, which 16 bits
  // could not hold. No samples at all give 0.
  for (std::int16_t sample : samples) highest = std::max(highest, std::abs(static_cast<int>(sample)));
  return highest;
}

using EspeakSpeechTest = KraspTest;

TEST_F(EspeakSpeechTest, SynthesisesWithTheVoiceOfTheLocale) {
  struct Case {
    std::string locale, text, voiceName, voiceLanguage;
  };
  const std::vector<Case> cases = {
      {"es-ES", "¿Cuál es la capital de Francia?", "Spanish (Spain)", "es"},
      {"en-GB", "Which wire is the right one?", "English (Great Britain)", "en-gb"},
      {"fr-FR", "Quelle est la bonne réponse ?", "French (France)", "fr-fr"},
      {"hu-HU", "Melyik a helyes válasz?", "Hungarian", "hu"},
  };
  for (const auto& c : cases) {
    auto utterance = EspeakSpeech::synthesise(c.locale, c.text);
    ASSERT_TRUE(utterance.has_value()) << c.locale;
    EXPECT_EQ(utterance->voiceName, c.voiceName) << c.locale;
    EXPECT_EQ(utterance->voiceLanguage, c.voiceLanguage) << c.locale;
    EXPECT_EQ(utterance->sampleRate, 22050);
    // At 22050 samples a second, 11025 samples are half a second of mono sound.
    EXPECT_GT(utterance->samples.size(), 22050u / 2) << "a sentence lasts more than half a second";
    EXPECT_GT(peak(utterance->samples), 2000) << "speech, not silence";
  }
  EXPECT_EQ(EspeakSpeech::engineState(), EspeakSpeech::EngineState::Ready);
}

TEST_F(EspeakSpeechTest, NothingComesOutWithoutAVoiceOrWhenCancelled) {
  EXPECT_FALSE(EspeakSpeech::synthesise("xx-YY", "hello").has_value());
  // The callback answers whether to cancel: true yields no utterance at all, and false, in the
  // next line, lets the same text through.
  EXPECT_FALSE(EspeakSpeech::synthesise("en-GB", "hello", [] { return true; }).has_value());
  EXPECT_TRUE(EspeakSpeech::synthesise("en-GB", "hello", [] { return false; }).has_value());
}

TEST_F(EspeakSpeechTest, ConvertsToTheDeviceFormat) {
  auto utterance = EspeakSpeech::synthesise("de-DE", "Die Bombe ist entschärft.");
  ASSERT_TRUE(utterance.has_value());
  const std::size_t samples = utterance->samples.size();
  // Twice the rate, two channels, two bytes a sample.
  const auto stereo = EspeakSpeech::toDeviceFormat(*utterance, 44100, AUDIO_S16SYS, 2);
  // Each input sample becomes 2 * 2 * 2 = 8 bytes, so 22050 samples should give about 176400. The
  // one percent leeway allows for the resampler gaining or losing a few samples at the ends.
  EXPECT_NEAR(static_cast<double>(stereo.size()), static_cast<double>(samples * 8), samples * 8 * 0.01);
  EXPECT_EQ(stereo.size() % 4, 0u) << "whole stereo frames";
  std::vector<std::int16_t> converted(stereo.size() / 2);
  // The bytes are copied into a vector of 16-bit values so that the peak is measured on samples
  // and not on single bytes.
  std::copy_n(stereo.data(), stereo.size(), reinterpret_cast<std::uint8_t*>(converted.data()));
  EXPECT_GT(peak(converted), peak(utterance->samples) / 2);

  // When rate, format and channels already match, the bytes must come through unchanged, so this
  // comparison is exact.
  const auto same = EspeakSpeech::toDeviceFormat(*utterance, 22050, AUDIO_S16SYS, 1);
  ASSERT_EQ(same.size(), samples * 2);
  EXPECT_TRUE(std::equal(same.begin(), same.end(), reinterpret_cast<const std::uint8_t*>(utterance->samples.data())));
}

TEST_F(EspeakSpeechTest, WithoutAnAudioDeviceCallsAreRecordedAndNothingIsHeard) {
  EspeakSpeech speech;
  speech.initialise("es-ES", "com.google.android.tts");
  speech.queue("Hola");
  // An empty text is still recorded, as a line that ends right after its tab.
  speech.queue("");
  speech.pump();
  speech.stop();
  speech.shutdown();
  EXPECT_FALSE(speech.isAudible());
  EXPECT_FALSE(speech.isSpeaking());
  EXPECT_EQ(speech.enginePackage(), "com.google.android.tts");
  std::vector<std::string> lines;
  for (const auto& entry : Outbox::entries()) lines.push_back(entry.toLine());
  EXPECT_EQ(lines, (std::vector<std::string>{"speech_init\tes-ES\tcom.google.android.tts", "speech_queue\tHola",
                                             "speech_queue\t", "speech_stop", "speech_shutdown"}));
}

/// Plays through SDL's dummy audio driver, which consumes sound in real time.
class EspeakPlaybackTest : public KraspTest {
 protected:
  void SetUp() override {
    KraspTest::SetUp();
    // SDL reads this variable when it opens audio, so it has to be set before a test first
    // initialises speech.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto config = Application::config();
    // A headless configuration would leave the speech without a device, and then isSpeaking could
    // not become true.
    config.headless = false;
    Application::configure(config);
    AudioDevice::close();  // forget an earlier "no device" verdict of this process
  }
  void TearDown() override {
    AudioDevice::close();
    KraspTest::TearDown();
  }

  /// Pumps like the game loop until `done` or a generous deadline.
  static bool pumpUntil(EspeakSpeech& speech, const std::function<bool()>& done) {
    // The steady clock keeps the deadline right even if the system time is changed. The condition
    // is tested after each pump, so a caller sees the state that the pump has just produced.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      speech.pump();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
};

TEST_F(EspeakPlaybackTest, SpeaksOnTheSpeechChannelAndStopsAtOnce) {
  EspeakSpeech speech;
  speech.initialise("es-ES", "com.google.android.tts");
  ASSERT_TRUE(speech.isAudible()) << "the dummy audio device opens";
  speech.queue("Esta frase es bastante larga para que siga sonando cuando la paremos.");
  // The sentence must be sounding before stop is called, otherwise the check after it would pass
  // without having stopped anything. Its length keeps it from ending by itself in between.
  ASSERT_TRUE(pumpUntil(speech, [&] { return speech.isSpeaking(); }));
  speech.stop();
  EXPECT_FALSE(speech.isSpeaking());

  speech.queue("Segunda frase.");
  ASSERT_TRUE(pumpUntil(speech, [&] { return speech.isSpeaking(); })) << "speech goes on after a stop";
  speech.shutdown();
  EXPECT_FALSE(speech.isSpeaking());
  EXPECT_FALSE(speech.isAudible());
}

TEST_F(EspeakPlaybackTest, EngineThatCannotStartSpeaksNothingAndLogsOnce) {
  // A started engine stays started for the rest of the process, so the failure can no longer be
  // provoked once another test has used it.
  if (EspeakSpeech::engineState() != EspeakSpeech::EngineState::NotStarted) {
    GTEST_SKIP() << "espeak-ng already started in this process; run this test in a process of its own";
  }
  const auto empty = dataDir() / "no-voices";
  std::filesystem::create_directories(empty);
  // An existing but empty folder gives espeak-ng no voice data to start from. It has to be set
  // before the first text is queued, since the engine has not been started yet.
  setenv("ESPEAK_DATA_PATH", empty.c_str(), 1);
  EspeakSpeech speech;
  speech.initialise("es-ES", "com.google.android.tts");
  ASSERT_TRUE(speech.isAudible());
  // Counts the log lines about the failed start, so the test can wait for the first one and later
  // prove that no second one followed.
  auto failures = [] {
    return std::count_if(Debug::entries().begin(), Debug::entries().end(), [](const Debug::Entry& entry) {
      return entry.text.find("espeak-ng could not start") != std::string::npos;
    });
  };
  speech.queue("Hola");
  ASSERT_TRUE(pumpUntil(speech, [&] { return failures() == 1; }));
  speech.queue("Otra vez");
  // Neither another text nor a new initialise may try the engine again, which would log a second
  // failure.
  speech.initialise("es-ES", "com.google.android.tts");
  speech.queue("Y otra");
  // Fifty pumps with pauses take at least 100 ms, time enough for a repeated failure to show up in
  // the log.
  for (int frame = 0; frame < 50; ++frame) {
    speech.pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(speech.isSpeaking());
  EXPECT_EQ(failures(), 1);
  EXPECT_FALSE(EspeakSpeech::synthesise("es-ES", "Hola").has_value());
  EXPECT_EQ(EspeakSpeech::engineState(), EspeakSpeech::EngineState::Failed);
  unsetenv("ESPEAK_DATA_PATH");
}

}  // namespace
