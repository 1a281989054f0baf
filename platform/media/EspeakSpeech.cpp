/*
 * Turns queued text into speech on a worker thread and plays it from the main thread, one clip at
 * a time. onInitialise opens the device and starts the worker; onQueue adds a job; run()
 * synthesises it and converts it to the device's format; pump() collects finished clips and starts
 * the next one. Jobs and clips carry a generation number, which onStop raises so that older work
 * is dropped wherever it stands. Two locks are used: one in State for the queues, one for the
 * global synthesiser.
 */
#include "platform/media/EspeakSpeech.h"

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "platform/base/Debug.h"
#include "platform/media/AudioDevice.h"
#include "platform/media/EspeakLibrary.h"
#include "platform/media/Mixer.h"

namespace engine {
namespace {

// Changes ASCII letters only, whatever the C locale: "en-GB" becomes "en-gb".
std::string lowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

/// espeak-ng keeps one global synthesiser; every call into it holds this lock. It is
/// started once and never terminated: espeak-ng 1.51 hangs when it is terminated again
/// after a restart.
struct Synthesiser {
  std::mutex mutex;
  enum class Status { NotStarted, Ready, Failed } status = Status::NotStarted;
  int sampleRate = 0;
  std::string error;
  // The last locale asked for and whether a voice was found, so that neither a hit nor a miss is
  // looked up again for the same locale.
  std::string voiceLocale;
  bool voiceFound = false;
};

Synthesiser& synthesiser() {
  static auto* shared = new Synthesiser;  // outlives every worker thread at exit
  return *shared;
}

// Both pointers borrow from the running synthesise() call, which is enough because espeak-ng calls
// back before Synth returns.
struct Collector {
  std::vector<std::int16_t>* samples;
  const std::function<bool()>* cancelled;
};

// Receives each block of samples during Synth. Returning 1 makes espeak-ng abandon the text, 0
// lets it continue; a null wave carries no samples.
int collectSamples(short* wave, int count, espeak_EVENT* events) {
  auto* collector = events ? static_cast<Collector*>(events->user_data) : nullptr;
  if (!collector) return 0;
  if (*collector->cancelled && (*collector->cancelled)()) return 1;
  if (wave && count > 0) collector->samples->insert(collector->samples->end(), wave, wave + count);
  return 0;
}

/// Starts espeak-ng once, synthesising into buffers; the caller holds the lock.
bool ensureStarted(Synthesiser& synth) {
  if (synth.status == Synthesiser::Status::NotStarted) {
    const EspeakLibrary::Functions* espeak = nullptr;
    try {
      espeak = &EspeakLibrary::api();
    } catch (const std::runtime_error& e) {
      // Failed is final: later calls skip the start and return false, with the reason kept in
      // error.
      synth.status = Synthesiser::Status::Failed;
      synth.error = e.what();
      return false;
    }
    espeak->ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak->ng_Initialize(&context);
    espeak->ng_ClearErrorContext(&context);
    // Synchronous mode hands the samples to the callback within the Synth call, instead of playing
    // them.
    if (status == ENS_OK) status = espeak->ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
    if (status == ENS_OK) {
      synth.status = Synthesiser::Status::Ready;
      synth.sampleRate = espeak->ng_GetSampleRate();
      espeak->SetSynthCallback(collectSamples);
    } else {
      char message[256] = {};
      espeak->ng_GetStatusCodeMessage(status, message, sizeof message);
      synth.status = Synthesiser::Status::Failed;
      synth.error = message;
    }
  }
  return synth.status == Synthesiser::Status::Ready;
}

/// Why espeak-ng did not start, or "" when it did (or has not been tried yet).
std::string startError() {
  Synthesiser& synth = synthesiser();
  std::lock_guard lock(synth.mutex);
  return synth.status == Synthesiser::Status::Failed ? synth.error : std::string();
}

}  // namespace

struct EspeakSpeech::State {
  struct Job {
    std::string locale;
    std::string text;
    std::uint64_t generation = 0;
  };
  struct Clip {
    std::uint64_t generation = 0;
    std::vector<std::uint8_t> pcm;
    std::string failure;  // why nothing came out, for the log
  };

  // Shared with the worker thread, under `mutex`.
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> jobs;
  std::deque<Clip> ready;
  int frequency = 44100;
  std::uint16_t format = AUDIO_S16SYS;
  int channels = 2;
  // Atomic so that the cancel check can read it in mid-synthesis without taking the mutex.
  std::atomic<std::uint64_t> generation{0};
  std::atomic<bool> exiting{false};
  std::thread worker;

  // Main thread only.
  bool audible = false;
  std::deque<std::vector<std::uint8_t>> waiting;
  // The mixer plays straight from this buffer, so it must not change while chunk exists.
  std::vector<std::uint8_t> playingPcm;
  Mix_Chunk* chunk = nullptr;
  std::set<std::string> logged;

  void run();
};

void EspeakSpeech::State::run() {
  while (true) {
    Job job;
    int deviceFrequency = 0;
    std::uint16_t deviceFormat = 0;
    int deviceChannels = 0;
    {
      std::unique_lock lock(mutex);
      // The condition is tested before sleeping and after each wake-up, so a job queued earlier is
      // not missed and a spurious wake-up does no harm.
      wake.wait(lock, [this] { return exiting.load() || !jobs.empty(); });
      if (exiting) return;
      job = std::move(jobs.front());
      jobs.pop_front();
      // The device's format is copied under the lock, so the slow synthesis below can run without
      // blocking onQueue or pump.
      deviceFrequency = frequency;
      deviceFormat = format;
      deviceChannels = channels;
    }
    const std::function<bool()> cancelled = [this, &job] {
      return exiting.load() || generation.load() != job.generation;
    };
    Clip clip;
    clip.generation = job.generation;
    if (auto utterance = EspeakSpeech::synthesise(job.locale, job.text, cancelled)) {
      clip.pcm = EspeakSpeech::toDeviceFormat(*utterance, deviceFrequency, deviceFormat, deviceChannels);
    } else if (!cancelled()) {
      const std::string error = startError();
      clip.failure = error.empty() ? "No speech voice for locale " + job.locale
                                   : "Speech is off, espeak-ng could not start: " + error;
    }
    std::lock_guard lock(mutex);
    // onStop raises the generation and clears the queue under this same lock. Testing here
    // therefore keeps an outdated clip from slipping in after the clearing.
    if (clip.generation == generation.load()) ready.push_back(std::move(clip));
  }
}

EspeakSpeech::EngineState EspeakSpeech::engineState() {
  Synthesiser& synth = synthesiser();
  std::lock_guard lock(synth.mutex);
  switch (synth.status) {
    case Synthesiser::Status::Ready: return EngineState::Ready;
    case Synthesiser::Status::Failed: return EngineState::Failed;
    case Synthesiser::Status::NotStarted: break;
  }
  return EngineState::NotStarted;
}

EspeakSpeech::EspeakSpeech() : state_(std::make_unique<State>()) {}

EspeakSpeech::~EspeakSpeech() {
  // The worker uses State and must be joined before State is destroyed; destroying a joinable
  // std::thread would end the program.
  stopWorker();
  releaseChunk();
}

std::optional<EspeakSpeech::Utterance> EspeakSpeech::synthesise(const std::string& locale, const std::string& text,
                                                                const std::function<bool()>& cancelled) {
  Synthesiser& synth = synthesiser();
  // The lock is held for the whole synthesis, so engineState() and other callers wait until the
  // current text is done or cancelled.
  std::lock_guard lock(synth.mutex);
  if (!ensureStarted(synth)) return std::nullopt;
  const EspeakLibrary::Functions& espeak = EspeakLibrary::api();
  const std::string wanted = lowerAscii(locale);
  if (wanted != synth.voiceLocale) {
    espeak_VOICE spec;
    std::memset(&spec, 0, sizeof spec);
    spec.languages = wanted.c_str();
    synth.voiceFound = espeak.SetVoiceByProperties(&spec) == EE_OK;
    synth.voiceLocale = wanted;
  }
  if (!synth.voiceFound) return std::nullopt;

  Utterance utterance;
  utterance.sampleRate = synth.sampleRate;
  Collector collector{&utterance.samples, &cancelled};
  const espeak_ERROR result =
      espeak.Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &collector);
  // Cancellation is tested once more, so that samples cut off halfway are not returned as a whole
  // utterance.
  if (result != EE_OK || (cancelled && cancelled())) return std::nullopt;
  if (const espeak_VOICE* voice = espeak.GetCurrentVoice()) {
    if (voice->name) utterance.voiceName = voice->name;
    // The language list starts with a priority byte.
    if (voice->languages && voice->languages[0] != '\0') utterance.voiceLanguage = voice->languages + 1;
  }
  return utterance;
}

std::vector<std::uint8_t> EspeakSpeech::toDeviceFormat(const Utterance& utterance, int frequency,
                                                       std::uint16_t format, int channels) {
  if (utterance.samples.empty() || utterance.sampleRate <= 0) return {};
  SDL_AudioCVT convert;
  const int built = SDL_BuildAudioCVT(&convert, AUDIO_S16SYS, 1, utterance.sampleRate, format,
                                      static_cast<Uint8>(channels), frequency);
  if (built < 0) return {};
  const std::size_t bytes = utterance.samples.size() * sizeof(std::int16_t);
  // SDL converts in place and needs len_mult times the input as working room. For example, 1000
  // mono samples at 22050 Hz take 2000 bytes and become about 8000 as 44100 Hz 16-bit stereo.
  std::vector<std::uint8_t> pcm(bytes * static_cast<std::size_t>(built ? convert.len_mult : 1));
  std::memcpy(pcm.data(), utterance.samples.data(), bytes);
  // Zero means the formats already match and the bytes can go out as they are.
  if (built == 0) {
    pcm.resize(bytes);
    return pcm;
  }
  convert.buf = pcm.data();
  convert.len = static_cast<int>(bytes);
  if (SDL_ConvertAudio(&convert) != 0) return {};
  pcm.resize(static_cast<std::size_t>(convert.len_cvt));
  return pcm;
}

void EspeakSpeech::onInitialise(const std::string&, const std::string&) {
  State& state = *state_;
  state.audible = AudioDevice::open();
  if (!state.audible) return;
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  // QuerySpec returns 0 when it has no open device to describe; the default format then stays.
  if (Mixer::QuerySpec(&frequency, &format, &channels) != 0) {
    std::lock_guard lock(state.mutex);
    state.frequency = frequency;
    state.format = format;
    state.channels = channels;
  }
  startWorker();
}

void EspeakSpeech::onQueue(const std::string& text) {
  State& state = *state_;
  // Without a device or a worker the text is dropped, not kept for later.
  if (!state.audible || !state.worker.joinable()) return;
  {
    std::lock_guard lock(state.mutex);
    // The job is stamped with the current generation, which ties it to the next onStop.
    state.jobs.push_back({locale(), text, state.generation.load()});
  }
  state.wake.notify_one();
}

void EspeakSpeech::onStop() {
  State& state = *state_;
  {
    std::lock_guard lock(state.mutex);
    ++state.generation;  // also cuts short a synthesis in progress
    state.jobs.clear();
    state.ready.clear();
  }
  state.waiting.clear();
  releaseChunk();
}

void EspeakSpeech::onShutdown() {
  // Stopping first raises the generation, so a synthesis in progress gives up early and the join
  // is short.
  onStop();
  stopWorker();
  state_->audible = false;
}

void EspeakSpeech::pump() {
  State& state = *state_;
  if (!state.worker.joinable()) return;
  std::deque<State::Clip> arrived;
  {
    std::lock_guard lock(state.mutex);
    // Swapping the queue out keeps the lock brief; logging and playback happen without it.
    arrived.swap(state.ready);
  }
  for (auto& clip : arrived) {
    if (clip.generation != state.generation.load()) continue;
    // insert reports whether the message is new, so each distinct failure is logged once per
    // object.
    if (!clip.failure.empty() && state.logged.insert(clip.failure).second) Debug::LogWarning(clip.failure);
    if (!clip.pcm.empty()) state.waiting.push_back(std::move(clip.pcm));
  }
  // A finished clip is released first, so the next one can start in this same call.
  if (state.chunk && Mixer::Playing(AudioDevice::kSpeechChannel) == 0) releaseChunk();
  if (state.chunk || state.waiting.empty() || !AudioDevice::isOpen()) return;
  // The clip moves into playingPcm before the chunk is made, because QuickLoad_RAW keeps the
  // pointer and copies nothing.
  state.playingPcm = std::move(state.waiting.front());
  state.waiting.pop_front();
  state.chunk = Mixer::QuickLoad_RAW(state.playingPcm.data(), static_cast<Uint32>(state.playingPcm.size()));
  // If no playback starts, this clip is given up and a later pump() goes on with the next.
  if (state.chunk && Mixer::PlayChannel(AudioDevice::kSpeechChannel, state.chunk, 0) < 0) releaseChunk();
}

bool EspeakSpeech::isAudible() const { return state_->audible; }

bool EspeakSpeech::isSpeaking() const {
  // Covers only the clip being played: between two clips, or while text is still being
  // synthesised, the answer is false.
  return state_->chunk && AudioDevice::isOpen() && Mixer::Playing(AudioDevice::kSpeechChannel) != 0;
}

void EspeakSpeech::startWorker() {
  State& state = *state_;
  if (state.worker.joinable()) return;
  // stopWorker leaves the flag set, so it must be cleared before a new thread reads it.
  state.exiting = false;
  state.worker = std::thread([&state] { state.run(); });
}

void EspeakSpeech::stopWorker() {
  State& state = *state_;
  if (!state.worker.joinable()) return;
  {
    std::lock_guard lock(state.mutex);
    // Set under the mutex, so the worker cannot test its condition, miss this change and then
    // sleep through the notification.
    state.exiting = true;
    state.jobs.clear();
    state.ready.clear();
  }
  state.wake.notify_all();
  state.worker.join();
}

void EspeakSpeech::releaseChunk() {
  State& state = *state_;
  if (!state.chunk) return;
  // The order matters: the channel stops reading, then the chunk goes, and only then is its sample
  // buffer cleared.
  if (AudioDevice::isOpen()) Mixer::HaltChannel(AudioDevice::kSpeechChannel);
  Mixer::FreeChunk(state.chunk);
  state.chunk = nullptr;
  state.playingPcm.clear();
}

}  // namespace engine
