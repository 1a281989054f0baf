/*
 * Ties one GET transfer to the life of a movable request object. `SendWebRequest` starts it once
 * and returns a wait on its end; destroying or overwriting the request cancels it if still
 * running. After a move the old object has no transfer, and its getters return defaults.
 */
#include "platform/net/WebRequest.h"

#include "platform/base/Outbox.h"

namespace engine {
namespace {

const std::string& none() {
  static const std::string empty;
  return empty;
}

std::shared_ptr<WebTransfer> transferFor(const std::string& url, bool decodeImage) {
  auto transfer = std::make_shared<WebTransfer>();
  transfer->url = url;
  transfer->decodeImage = decodeImage;
  return transfer;
}

}  // namespace

WebRequest WebRequest::Get(const std::string& url) { return WebRequest(transferFor(url, false)); }

WebRequest WebRequest::GetTexture(const std::string& url) { return WebRequest(transferFor(url, true)); }

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
  if (this != &other) {
    cancel();
    transfer_ = std::move(other.transfer_);
    sent_ = other.sent_;
  }
  return *this;
}

WebRequest::~WebRequest() { cancel(); }

void WebRequest::cancel() {
  // An unsent or finished transfer has nothing to cancel and is just released.
  if (transfer_ && sent_ && !transfer_->done()) WebTransfers::cancel(transfer_);
  transfer_.reset();
}

WaitUntil WebRequest::SendWebRequest() {
  if (transfer_ && !sent_) {
    sent_ = true;
    Outbox::record("web_get", {transfer_->url});
    WebTransfers::start(transfer_);
  }
  // A weak pointer, so the wait does not keep a dropped transfer alive; once it is gone the wait
  // counts as over and the sequence is not stuck.
  std::weak_ptr<WebTransfer> watched = transfer_;
  return WaitUntil{[watched] {
    auto transfer = watched.lock();
    return !transfer || transfer->done();
  }};
}

const std::string& WebRequest::text() const { return transfer_ ? transfer_->body : none(); }

const std::string& WebRequest::error() const { return transfer_ ? transfer_->error : none(); }

const std::string& WebRequest::url() const { return transfer_ ? transfer_->url : none(); }

}  // namespace engine
