/*
 * Holds the screen size, device orientation and sleep time-out as plain values in one shared
 * record, which the accessors read and write without a lock.
 */
#include "platform/device/Screen.h"

namespace engine {
namespace {

struct ScreenState {
  int width = 540;
  int height = 960;
  DeviceOrientation device = DeviceOrientation::Unknown;
  int sleepTimeout = 1;
};

ScreenState& screen() {
  static ScreenState state;
  return state;
}

}  // namespace

int Screen::width() { return screen().width; }
int Screen::height() { return screen().height; }

void Screen::setSize(int width, int height) {
  // A size of zero or less becomes 1, which keeps the limits that CanvasSpace clamps pixel edges
  // to positive.
  screen().width = width > 0 ? width : 1;
  screen().height = height > 0 ? height : 1;
}

ScreenOrientation Screen::orientation() {
  // A square screen counts as portrait, and the other two orientations are not reported here.
  return screen().width > screen().height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

DeviceOrientation Screen::deviceOrientation() { return screen().device; }
void Screen::setDeviceOrientation(DeviceOrientation orientation) { screen().device = orientation; }
int Screen::sleepTimeout() { return screen().sleepTimeout; }
void Screen::setSleepTimeout(int timeout) { screen().sleepTimeout = timeout; }
// Back to the defaults, 540 x 960 among them.
void Screen::reset() { screen() = ScreenState{}; }

}  // namespace engine
