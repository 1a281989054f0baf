#pragma once

#include <memory>
#include <string>

namespace engine {

/// The device's text-to-speech service, in the shape of a phone binding: initialise with a
/// locale and a preferred engine package, stop, queue a text, shut down. Every call is
/// recorded in the outbox ("speech_init", "speech_stop", "speech_queue", "speech_shutdown")
/// whether or not anything can be heard.
class SpeechService {
 public:
  static constexpr const char* kInitAction = "speech_init";
  static constexpr const char* kStopAction = "speech_stop";
  static constexpr const char* kQueueAction = "speech_queue";
  static constexpr const char* kShutdownAction = "speech_shutdown";

  virtual ~SpeechService() = default;

  /// Later texts are spoken in `locale` ("es-ES"), with `enginePackage` where one is installed.
  void initialise(const std::string& locale, const std::string& enginePackage);
  /// Ends the utterance in progress and drops the queued ones.
  void stop();
  /// Adds `text` to the speech queue; an empty text is ignored.
  void queue(const std::string& text);
  /// Releases the service; a later initialise starts it again.
  void shutdown();
  /// Main-thread step: starts what background work has made ready. Call once a frame.
  virtual void pump() {}

  const std::string& locale() const { return locale_; }
  const std::string& enginePackage() const { return enginePackage_; }

  /// The process-wide service: the desktop speech engine unless one was installed.
  static SpeechService& current();
  /// Installs `service` as the current one (null restores the desktop default); the
  /// previous one is shut down.
  static void setCurrent(std::unique_ptr<SpeechService> service);

 protected:
  virtual void onInitialise(const std::string& locale, const std::string& enginePackage) = 0;
  virtual void onStop() = 0;
  virtual void onQueue(const std::string& text) = 0;
  virtual void onShutdown() = 0;

 private:
  std::string locale_;
  std::string enginePackage_;
};

}  // namespace engine
