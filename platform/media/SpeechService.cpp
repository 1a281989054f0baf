/*
 * `initialise`, `stop`, `queue` and `shutdown` record themselves in the outbox before their hook
 * runs. One process-wide slot holds the current service. `current` fills it on demand, and
 * `setCurrent` replaces its content.
 */
#include "platform/media/SpeechService.h"

#include "platform/base/Outbox.h"
#include "platform/media/EspeakSpeech.h"

namespace engine {
namespace {

std::unique_ptr<SpeechService>& installed() {
  static std::unique_ptr<SpeechService> service;
  return service;
}

}  // namespace

void SpeechService::initialise(const std::string& locale, const std::string& enginePackage) {
  Outbox::record(kInitAction, {locale, enginePackage});
  locale_ = locale;
  enginePackage_ = enginePackage;
  onInitialise(locale, enginePackage);
}

void SpeechService::stop() {
  Outbox::record(kStopAction);
  onStop();
}

void SpeechService::queue(const std::string& text) {
  Outbox::record(kQueueAction, {text});
  if (!text.empty()) onQueue(text);
}

void SpeechService::shutdown() {
  Outbox::record(kShutdownAction);
  onShutdown();
}

SpeechService& SpeechService::current() {
  auto& service = installed();
  if (!service) service = std::make_unique<EspeakSpeech>();
  return *service;
}

void SpeechService::setCurrent(std::unique_ptr<SpeechService> service) {
  auto& slot = installed();
  // Calls the hook directly, so this shutdown adds no record of its own here. A null `service`
  // empties the slot, and the next `current` builds the default.
  if (slot) slot->onShutdown();
  slot = std::move(service);
}

}  // namespace engine
