#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/SpeechService.h"

namespace engine {

/// The desktop speech service: espeak-ng synthesises each text into a buffer on a worker
/// thread, and the main thread plays it on the reserved speech channel of the audio device,
/// so that stopping is immediate. Without an audio device (headless, --mute) nothing is
/// synthesised or heard. The engine package selects nothing here.
class EspeakSpeech : public SpeechService {
 public:
  /// One synthesised text: mono signed 16-bit samples and the voice espeak-ng chose.
  struct Utterance {
    std::vector<std::int16_t> samples;
    int sampleRate = 0;
    std::string voiceName;
    std::string voiceLanguage;
  };

  /// Whether espeak-ng has been started in this process (it starts at the first synthesis).
  enum class EngineState { NotStarted, Ready, Failed };
  static EngineState engineState();

  EspeakSpeech();
  ~EspeakSpeech() override;
  EspeakSpeech(const EspeakSpeech&) = delete;
  EspeakSpeech& operator=(const EspeakSpeech&) = delete;

  /// Synthesises `text` with the voice for `locale` (matched case-insensitively, "es-ES");
  /// nothing when the engine cannot start, no voice fits or `cancelled` turned true.
  /// Blocks; safe from any thread.
  static std::optional<Utterance> synthesise(const std::string& locale, const std::string& text,
                                             const std::function<bool()>& cancelled = {});
  /// The utterance converted for a device of `frequency` Hz, SDL sample `format` and
  /// `channels`; empty when no conversion exists.
  static std::vector<std::uint8_t> toDeviceFormat(const Utterance& utterance, int frequency, std::uint16_t format,
                                                  int channels);

  /// Starts the next synthesised text when the speech channel is free; logs start-up and
  /// voice failures once each.
  void pump() override;
  /// True when the last initialise found an audio device.
  bool isAudible() const;
  /// True while a text is playing on the speech channel.
  bool isSpeaking() const;

 protected:
  void onInitialise(const std::string& locale, const std::string& enginePackage) override;
  void onStop() override;
  void onQueue(const std::string& text) override;
  void onShutdown() override;

 private:
  struct State;
  void startWorker();
  void stopWorker();
  void releaseChunk();

  std::unique_ptr<State> state_;
};

}  // namespace engine
