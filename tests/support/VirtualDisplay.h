#pragma once

#include <sys/types.h>

#include <string>

/// A private X server (Xvfb) for tests of the real window: started on a display number it
/// picks itself, reachable through DISPLAY while it runs, stopped when this object goes.
class VirtualDisplay {
 public:
  VirtualDisplay() = default;
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  /// Starts Xvfb and points DISPLAY at it; false (with the reason in `why`) when Xvfb is not
  /// installed or does not start.
  bool start(std::string& why);
  void stop();
  int number() const { return number_; }

 private:
  bool launch(const std::string& xvfb);
  pid_t pid_ = -1;
  int number_ = -1;
};
