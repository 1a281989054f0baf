#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

/// A timed sequence: a coroutine that runs on the main thread in steps, waiting game-time
/// seconds or one frame between them (`co_await wait(0.15)`, `co_await nextFrame()`).
/// Started on a component with `Component::StartSequence`, which runs it at once until its
/// first wait; it ends when it returns or when its component's object is hidden or destroyed.
class Sequence {
 public:
  struct promise_type {
    double wakeTime = 0;          ///< game time at which the wait is over
    std::int64_t waitFrame = 0;   ///< the frame in which the wait began; resumes in a later one
    std::function<bool()> until;  ///< set: the wait is over once this holds, whatever the time

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() {
    if (handle_) handle_.destroy();
  }

  /// Hands the coroutine over to the scheduler.
  Handle release() { return std::exchange(handle_, {}); }

 private:
  explicit Sequence(Handle handle) : handle_(handle) {}
  Handle handle_;
};

/// Awaitable: resume once `seconds` of game time (scaled by the time scale) have passed, and
/// never in the frame in which the wait began.
struct WaitForSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle) const noexcept;
  void await_resume() const noexcept {}
};

/// Awaitable: resume on the first frame, after the one in which the wait began, at which
/// `ready()` holds (asked once a frame, on the main thread). Web transfers are awaited so.
struct WaitUntil {
  std::function<bool()> ready;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle) const;
  void await_resume() const noexcept {}
};

inline WaitForSeconds wait(double seconds) { return {seconds}; }
/// Whole seconds; also keeps `wait(0)` from meaning the C library's wait.
inline WaitForSeconds wait(int seconds) { return {static_cast<double>(seconds)}; }
/// Resume on the next frame.
inline WaitForSeconds nextFrame() { return {0.0}; }

/// Identifies a started sequence, for stopping it.
using SequenceId = std::uint64_t;

}  // namespace engine
