#pragma once

#include <cstddef>

#include "platform/engine/Sequence.h"

namespace engine {

class Component;

/// Owns every running timed sequence and resumes those whose wait is over, once a frame.
/// Stopping only marks a sequence; its coroutine frame is destroyed when it is not running.
class SequenceScheduler {
 public:
  /// Runs `sequence` at once until its first wait; the owner's end ends it.
  static SequenceId start(Component& owner, Sequence sequence);
  static void stop(SequenceId id);
  static void stopAll(const Component& owner);
  /// Resumes the sequences whose wait is over (the sequence phase of a frame).
  static void resumeDue();
  /// Destroys the frames of stopped sequences.
  static void sweep();
  /// Number of live sequences of `owner` (all owners when null).
  static std::size_t count(const Component* owner = nullptr);
  /// Ends every sequence (engine shut-down).
  static void clear();
};

}  // namespace engine
