/*
 * Passes each share on to the current share sheet with its arguments unchanged, and reports
 * nothing back to the caller.
 */
#include "services/GeneralSharingiOSBridge.h"

#include "platform/sdk/ShareSheet.h"

void GeneralSharingiOSBridge::ShareSimpleText(const std::string& message) {
  engine::ShareSheet::current().shareSimpleText(message);
}

void GeneralSharingiOSBridge::ShareTextWithImage(const std::string& imagePath, const std::string& message) {
  engine::ShareSheet::current().shareTextWithImage(imagePath, message);
}
