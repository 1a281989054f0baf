#include "platform/sdk/StandInDelivery.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/sdk/StandInAnswers.h"

namespace engine {
namespace {

void deliverAt(double due, std::function<void()> callback) {
  Engine::runLater([due, callback = std::move(callback)]() mutable {
    // Not due yet, so it queues itself again. The small tolerance absorbs rounding: for a due time
    // of 2.5, 2.4999999995 is late enough.
    if (Time::unscaledTime() + 1e-9 < due) {
      deliverAt(due, std::move(callback));
    } else {
      callback();
    }
  });
}

std::function<void()> guarded(std::weak_ptr<void> alive, std::function<void()> callback) {
  return [alive = std::move(alive), callback = std::move(callback)] {
    // Tested on delivery, not when queued; the weak pointer doesn't prolong the owner's life.
    if (!alive.expired()) callback();
  };
}

}  // namespace

void StandInDelivery::nextFrame(std::function<void()> callback) { Engine::runLater(std::move(callback)); }

void StandInDelivery::afterLatency(std::function<void()> callback) {
  deliverAt(Time::unscaledTime() + StandInAnswers::latency(), std::move(callback));
}

void StandInDelivery::nextFrame(std::weak_ptr<void> alive, std::function<void()> callback) {
  nextFrame(guarded(std::move(alive), std::move(callback)));
}

void StandInDelivery::afterLatency(std::weak_ptr<void> alive, std::function<void()> callback) {
  afterLatency(guarded(std::move(alive), std::move(callback)));
}

}  // namespace engine
