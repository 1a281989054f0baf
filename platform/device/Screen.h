#pragma once

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };
enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

/// The screen in pixels, its orientation (wider than tall counts as landscape), the device's
/// physical orientation and the sleep time-out.
class Screen {
 public:
  static constexpr int NeverSleep = -1;

  static int width();
  static int height();
  static void setSize(int width, int height);
  static ScreenOrientation orientation();
  static DeviceOrientation deviceOrientation();
  static void setDeviceOrientation(DeviceOrientation orientation);
  static int sleepTimeout();
  static void setSleepTimeout(int timeout);
  static void reset();
};

}  // namespace engine
