#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace engine {

class Texture2D;

/// The limits every web transfer runs under. Going past any of them ends the transfer as a
/// connection failure with one line in the developer log.
struct WebLimits {
  /// Time to reach the server.
  std::chrono::milliseconds connect{8000};
  /// Time for the whole transfer, redirects included; a reply that trickles ends here.
  std::chrono::milliseconds total{20000};
  /// Largest body kept, in bytes.
  std::size_t maxBytes = 2 * 1024 * 1024;
  /// Redirects followed at most.
  long maxRedirects = 4;
};

/// One transfer's state, shared by its request and the poll until it is over.
struct WebTransfer {
  enum class Outcome { InProgress, Success, ConnectionError, ProtocolError };

  std::string url;
  bool decodeImage = false;
  Outcome outcome = Outcome::InProgress;
  long responseCode = 0;
  std::string body;
  std::string error;
  std::shared_ptr<Texture2D> texture;
  WebLimits limits;

  bool done() const { return outcome != Outcome::InProgress; }
};

/// All web transfers of the process on one libcurl multi handle, driven from the main thread:
/// `poll()` runs once a frame (the engine's transfer stage, installed by the first transfer)
/// and never waits. Addresses are http:// and https:// only, put on the wire at the poll
/// after the next one (libcurl is loaded then, not with the program); "jar:file://" names a
/// file of the app package and is read at the next poll.
class WebTransfers {
 public:
  /// Starts `transfer` (or, when its address cannot be used, ends it at once as a connection
  /// failure). Its outcome is set by a later `poll()`.
  static void start(const std::shared_ptr<WebTransfer>& transfer);
  /// Stops `transfer` if it is still running and frees its connection and buffers.
  static void cancel(const std::shared_ptr<WebTransfer>& transfer);
  /// Moves every running transfer on without waiting and completes those that are over.
  static void poll();
  /// Transfers started and not yet completed or cancelled.
  static std::size_t running();

  /// The limits of transfers started from now on.
  static const WebLimits& limits();
  static void setLimits(const WebLimits& limits);
};

}  // namespace engine
