/*
 * Runs the timed sequences by resuming their coroutines step by step. start takes over the
 * coroutine and runs it to its first wait; a wait writes its end condition into the promise, which
 * resumeDue checks on its pass. Stopping only sets a mark, and the coroutine is destroyed later by
 * start, resumeDue or sweep, when it is not running. A sequence whose owner has died is dropped by
 * the latter two.
 */
#include "platform/engine/SequenceScheduler.h"

#include <exception>
#include <list>
#include <memory>

#include "platform/base/Debug.h"
#include "platform/engine/Component.h"
#include "platform/engine/Time.h"

namespace engine {
namespace {

struct Entry {
  SequenceId id;
  Sequence::Handle handle;
  const Component* owner;
  std::weak_ptr<void> ownerLife;
  bool stopped = false;
  bool running = false;
};

struct State {
  std::list<Entry> entries;
  SequenceId nextId = 1;
};

State& state() {
  static State scheduler;
  return scheduler;
}

bool isDue(const Entry& entry) {
  const auto& promise = entry.handle.promise();
  // A wait begun in frame 10 can end from frame 11 on, even for zero seconds. This also keeps a
  // sequence started during a pass, and so appended to the same list, from running twice in it.
  if (Time::frameCount() <= promise.waitFrame) return false;
  return promise.until ? promise.until() : Time::time() + 1e-6 >= promise.wakeTime;
}

/// Resumes one entry; true when it is over (returned or stopped meanwhile).
bool resume(Entry& entry) {
  entry.running = true;
  entry.handle.resume();
  entry.running = false;
  return entry.handle.done() || entry.stopped;
}

bool isDead(const Entry& entry) { return entry.stopped || entry.ownerLife.expired(); }

}  // namespace

// Returning from here takes the coroutine to its final suspension, so a failed sequence counts as
// done and is cleaned up like a finished one.
void Sequence::promise_type::unhandled_exception() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("A timed sequence failed: ") + e.what());
  } catch (...) {
    Debug::LogError("A timed sequence failed");
  }
}

void WaitForSeconds::await_suspend(Sequence::Handle handle) const noexcept {
  handle.promise().wakeTime = Time::time() + seconds;
  handle.promise().waitFrame = Time::frameCount();
  // Clears a condition left by an earlier WaitUntil, which would otherwise decide instead of the
  // time.
  handle.promise().until = nullptr;
}

void WaitUntil::await_suspend(Sequence::Handle handle) const {
  handle.promise().waitFrame = Time::frameCount();
  handle.promise().until = ready ? ready : [] { return true; };
}

SequenceId SequenceScheduler::start(Component& owner, Sequence sequence) {
  Sequence::Handle handle = sequence.release();
  if (!handle) return 0;
  auto& entries = state().entries;
  SequenceId id = state().nextId++;
  entries.push_back({id, handle, &owner, owner.lifeToken()});
  auto it = std::prev(entries.end());
  if (resume(*it) && !it->running) {
    it->handle.destroy();
    entries.erase(it);
  }
  return id;
}

void SequenceScheduler::stop(SequenceId id) {
  for (auto& entry : state().entries) {
    // Only marked, because a sequence may stop itself and must not be destroyed while it runs.
    if (entry.id == id) entry.stopped = true;
  }
}

void SequenceScheduler::stopAll(const Component& owner) {
  for (auto& entry : state().entries) {
    if (entry.owner == &owner) entry.stopped = true;
  }
}

void SequenceScheduler::resumeDue() {
  auto& entries = state().entries;
  for (auto it = entries.begin(); it != entries.end();) {
    Entry& entry = *it;
    bool over = entry.running ? false : isDead(entry) || (isDue(entry) && resume(entry));
    if (over && !entry.running) {
      entry.handle.destroy();
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
}

void SequenceScheduler::sweep() {
  auto& entries = state().entries;
  for (auto it = entries.begin(); it != entries.end();) {
    if (!it->running && (isDead(*it) || it->handle.done())) {
      it->handle.destroy();
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
}

std::size_t SequenceScheduler::count(const Component* owner) {
  std::size_t live = 0;
  for (const auto& entry : state().entries) {
    if (!isDead(entry) && !entry.handle.done() && (!owner || entry.owner == owner)) ++live;
  }
  return live;
}

void SequenceScheduler::clear() {
  auto& entries = state().entries;
  // sweep passes over a running entry; the mark has it destroyed once its step returns.
  for (auto& entry : entries) entry.stopped = true;
  sweep();
}

}  // namespace engine
