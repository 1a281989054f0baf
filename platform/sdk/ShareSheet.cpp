/*
 * Records a share request under its native function's name, then hands it to the installed sheet's
 * hook.
 */
#include "platform/sdk/ShareSheet.h"

#include "platform/base/Outbox.h"
#include "platform/sdk/DesktopShareSheet.h"

namespace engine {
namespace {

std::unique_ptr<ShareSheet>& installed() {
  static std::unique_ptr<ShareSheet> sheet;
  return sheet;
}

}  // namespace

void ShareSheet::shareSimpleText(const std::string& message) {
  Outbox::record(kShareSimpleTextAction, {message});
  onShareSimpleText(message);
}

void ShareSheet::shareTextWithImage(const std::string& iosPath, const std::string& message) {
  Outbox::record(kShareTextWithImageAction, {iosPath, message});
  onShareTextWithImage(iosPath, message);
}

ShareSheet& ShareSheet::current() {
  auto& sheet = installed();
  // Builds the desktop sheet only when none is installed, including after setCurrent() was given
  // null.
  if (!sheet) sheet = std::make_unique<DesktopShareSheet>();
  return *sheet;
}

// The old sheet is destroyed here, so don't hold a reference from current() across this call.
void ShareSheet::setCurrent(std::unique_ptr<ShareSheet> sheet) { installed() = std::move(sheet); }

}  // namespace engine
