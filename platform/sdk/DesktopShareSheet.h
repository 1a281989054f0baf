#pragma once

#include "platform/sdk/ShareSheet.h"

namespace engine {

/// The share sheet on a machine that has none: the call is recorded (by `ShareSheet`) and
/// nothing else happens, so that the iPhone branch of the game can run on the desktop.
class DesktopShareSheet : public ShareSheet {
 protected:
  void onShareSimpleText(const std::string&) override {}
  void onShareTextWithImage(const std::string&, const std::string&) override {}
};

}  // namespace engine
