#pragma once

#include <string>

/// The game's outward links and small utilities. Until mail is connected, the bug report is
/// recorded in the outbox and does nothing else.
class Util {
 public:
  /// Opens the mail composer for a bug report with `txtAdd` added to its body.
  static void SendEmail(const std::string& txtAdd);
};
