#pragma once

#include <memory>
#include <string>

#include "platform/engine/Sequence.h"
#include "platform/net/WebTransfers.h"

namespace engine {

class Texture2D;

/// A GET request, awaited from a timed sequence:
///
///     WebRequest request = WebRequest::Get(url);
///     co_await request.SendWebRequest();
///     if (request.result() != WebRequest::Result::ConnectionError) use(request.text());
///
/// The transfer runs inside the platform's web transfers, polled once a frame; no frame
/// waits for it. Destroying the request (its sequence ended because its object was hidden or
/// destroyed) cancels the transfer and frees its memory. The outcome is one of three: a
/// connection failure (no connection, a bad address, or a limit of `WebLimits` passed; no
/// body), an error status (400 and above; the body as sent), or success.
class WebRequest {
 public:
  using Result = WebTransfer::Outcome;

  /// A request for the text or bytes at `url` (http://, https://, or "jar:file://" for a
  /// file of the app package).
  static WebRequest Get(const std::string& url);
  /// A request whose successful body is also decoded as a PNG or JPEG picture.
  static WebRequest GetTexture(const std::string& url);

  WebRequest(WebRequest&& other) noexcept = default;
  WebRequest& operator=(WebRequest&& other) noexcept;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;
  ~WebRequest();

  /// Starts the transfer (once) and gives what a timed sequence awaits: it resumes on the
  /// first frame after the one that started it at which the transfer is over.
  WaitUntil SendWebRequest();

  bool isDone() const { return transfer_ && transfer_->done(); }
  Result result() const { return transfer_ ? transfer_->outcome : Result::InProgress; }
  /// The status code of the last reply (0 when none came).
  long responseCode() const { return transfer_ ? transfer_->responseCode : 0; }
  /// The body as received: text or bytes. Empty after a connection failure.
  const std::string& text() const;
  /// The decoded picture of a successful `GetTexture` request; null otherwise or when the
  /// body is not a picture.
  std::shared_ptr<Texture2D> texture() const { return transfer_ ? transfer_->texture : nullptr; }
  /// Why the request failed, or why its picture could not be read; empty otherwise.
  const std::string& error() const;
  const std::string& url() const;

 private:
  explicit WebRequest(std::shared_ptr<WebTransfer> transfer) : transfer_(std::move(transfer)) {}
  void cancel();

  std::shared_ptr<WebTransfer> transfer_;
  bool sent_ = false;
};

}  // namespace engine
