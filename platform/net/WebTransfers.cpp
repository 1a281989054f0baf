/*
 * Carries out web requests on one curl multi handle and reads app-package files, all moved on by a
 * poll that never waits. start() copies the current limits into the transfer and queues it by the
 * kind of its address, or fails it at once. poll() hands the queued web ones to begin(), reads the
 * package ones, then lets curl work and gives each completed transfer to finish(), which turns
 * curl's result into outcome, error and texture. The queues, the handle and the limits sit in one
 * State without a lock, so the calls belong on one thread.
 */
#include "platform/net/WebTransfers.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/base/Debug.h"
#include "platform/device/Application.h"
#include "platform/device/PackageFile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Texture2D.h"
#include "platform/net/CurlLibrary.h"

namespace engine {
namespace {

constexpr const char* kPackagePrefix = "jar:file://";

/// A network transfer on the multi handle.
struct Running {
  // Shares ownership, so the body that keep() appends to lives as long as curl may write to it.
  std::shared_ptr<WebTransfer> transfer;
  CURL* easy = nullptr;
  // Set by keep() when it stops the transfer, since curl then reports only a write error and
  // reasonOf() could not name the cause.
  bool overCap = false;
  // curl writes here through a raw pointer, so a Running must not move in memory while its handle
  // lives; the list holds it by unique_ptr for that.
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

/// A network transfer asked for and not on the wire yet.
struct Asked {
  std::shared_ptr<WebTransfer> transfer;
  std::uint64_t pollsBefore = 0;  ///< polls run when it was asked for
};

// A transfer started once is in one of the three lists at a time; web ones go from `asked` to
// `network`.
struct State {
  CURLM* multi = nullptr;
  std::uint64_t polls = 0;
  std::vector<Asked> asked;
  std::vector<std::unique_ptr<Running>> network;
  std::vector<std::shared_ptr<WebTransfer>> package;  ///< app-package reads, done at the next poll
  WebLimits limits;
};

State& state() {
  static State transfers;
  return transfers;
}

bool startsWithNoCase(const std::string& text, const char* prefix) {
  std::size_t i = 0;
  for (; prefix[i]; ++i) {
    if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

std::string millis(std::chrono::milliseconds limit) { return std::to_string(limit.count()) + " ms"; }

/// Ends `transfer` as a connection failure: no body, and one line in the log.
void fail(WebTransfer& transfer, const std::string& reason) {
  transfer.outcome = WebTransfer::Outcome::ConnectionError;
  transfer.error = reason;
  // Swapping with a temporary gives the memory back, where clear() may keep the capacity.
  std::string().swap(transfer.body);
  transfer.texture.reset();
  Debug::LogWarning("Web request " + transfer.url + " failed: " + reason);
}

/// A successful image request: the body becomes the texture, when it is a picture.
void decode(WebTransfer& transfer) {
  // An error page is left undecoded, as its outcome is ProtocolError.
  if (!transfer.decodeImage || transfer.outcome != WebTransfer::Outcome::Success) return;
  auto texture = Texture2D::Create(1, 1);
  if (texture &&
      texture->LoadImage(reinterpret_cast<const std::uint8_t*>(transfer.body.data()), transfer.body.size())) {
    transfer.texture = std::move(texture);
  } else {
    // The outcome stays Success and the body is kept: a caller that asked for an image has to look
    // at `texture` or `error` as well.
    transfer.error = "the reply is not a PNG or JPEG picture";
    Debug::LogWarning("Web request " + transfer.url + ": " + transfer.error);
  }
}

// curl's write callback, called for each piece of the body; a return value other than the number
// of bytes given makes curl end the transfer.
size_t keep(char* data, size_t size, size_t count, void* user) {
  auto& running = *static_cast<Running*>(user);
  const std::size_t bytes = size * count;
  std::string& body = running.transfer->body;
  // Checked before appending, so the body never grows past the limit. With a limit of 1000 and 900
  // bytes held, a piece of 100 is kept and one of 101 aborts.
  if (body.size() + bytes > running.transfer->limits.maxBytes) {
    running.overCap = true;
    return 0;  // aborts the transfer
  }
  body.append(data, bytes);
  return bytes;
}

std::string reasonOf(const Running& running, CURLcode code) {
  const WebLimits& limits = running.transfer->limits;
  // Comes before the switch because the two ways of being too large end in different codes: a
  // declared length over the limit, or the count in keep().
  if (running.overCap || code == CURLE_FILESIZE_EXCEEDED) {
    return "the reply is larger than " + std::to_string(limits.maxBytes) + " bytes";
  }
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: {
      curl_off_t connected = 0;
      // The connect time stays 0 until a server has been reached, which tells the two limits
      // apart, as curl has one timeout code for both.
      CurlLibrary::easy_getinfo(running.easy, CURLINFO_CONNECT_TIME_T, &connected);
      if (connected == 0) return "no connection within " + millis(limits.connect);
      return "not complete within " + millis(limits.total);
    }
    case CURLE_TOO_MANY_REDIRECTS:
      return "more than " + std::to_string(limits.maxRedirects) + " redirects";
    case CURLE_UNSUPPORTED_PROTOCOL:
      return "redirected to an address that is not http or https";
    default:
      break;
  }
  // curl does not fill the buffer for every error; the general text for the code stands in then.
  std::string detail = running.errorBuffer[0] ? running.errorBuffer : CurlLibrary::easy_strerror(code);
  return "no connection (" + detail + ")";
}

// Takes the handle out of the multi handle before freeing it, the order curl requires. The Running
// stays in the list, so the caller must erase it.
void release(Running& running) {
  CurlLibrary::multi_remove_handle(state().multi, running.easy);
  CurlLibrary::easy_cleanup(running.easy);
  running.easy = nullptr;
}

void finish(Running& running, CURLcode code) {
  WebTransfer& transfer = *running.transfer;
  if (code == CURLE_OK) {
    CurlLibrary::easy_getinfo(running.easy, CURLINFO_RESPONSE_CODE, &transfer.responseCode);
    // CURLE_OK means only that a reply came in full. A 404 becomes ProtocolError with its body
    // kept, a 200 Success.
    transfer.outcome =
        transfer.responseCode >= 400 ? WebTransfer::Outcome::ProtocolError : WebTransfer::Outcome::Success;
    decode(transfer);
  } else {
    fail(transfer, reasonOf(running, code));
  }
  // Last, because both branches above still ask the easy handle for details.
  release(running);
}

void readPackageFile(WebTransfer& transfer) {
  auto read = PackageFile::read(transfer.url);
  if (!read.bytes) {
    fail(transfer, read.error);
    return;
  }
  transfer.body = std::move(*read.bytes);
  // No server answered; the status makes a package file look like a successful web reply to the
  // caller.
  transfer.responseCode = 200;
  transfer.outcome = WebTransfer::Outcome::Success;
  decode(transfer);
}

// Loads the library and creates the handle on first need. After a failure the handle stays null,
// so the next transfer tries again.
CURLM* multi() {
  State& s = state();
  if (!s.multi && CurlLibrary::load()) s.multi = CurlLibrary::multi_init();
  return s.multi;
}

/// Puts `transfer` on the wire.
void begin(const std::shared_ptr<WebTransfer>& transfer) {
  State& s = state();
  CURLM* handle = multi();
  if (!handle) {
    fail(*transfer, CurlLibrary::error().empty() ? "the web library cannot start a transfer" : CurlLibrary::error());
    return;
  }
  CURL* easy = CurlLibrary::easy_init();
  if (!easy) {
    fail(*transfer, "the web library cannot start a transfer");
    return;
  }
  // Made before the options are set, since several of them store its address in curl.
  auto running = std::make_unique<Running>();
  running->transfer = transfer;
  running->easy = easy;
  const WebLimits& limits = transfer->limits;
  const std::string agent = Application::productName() + "/" + Application::version();
  CurlLibrary::easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
  CurlLibrary::easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  CurlLibrary::easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps a redirect from leaving http and https; curl then fails with the code that reasonOf()
  // words as such a redirect.
  CurlLibrary::easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  CurlLibrary::easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  CurlLibrary::easy_setopt(easy, CURLOPT_MAXREDIRS, limits.maxRedirects);
  CurlLibrary::easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
  // To curl a total of 0 means no time limit at all, not an immediate end.
  CurlLibrary::easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total.count()));
  // Refuses a reply whose declared length is too large; keep() catches those that declare none.
  CurlLibrary::easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  CurlLibrary::easy_setopt(easy, CURLOPT_WRITEFUNCTION, &keep);
  CurlLibrary::easy_setopt(easy, CURLOPT_WRITEDATA, static_cast<void*>(running.get()));
  CurlLibrary::easy_setopt(easy, CURLOPT_ERRORBUFFER, static_cast<char*>(running->errorBuffer));
  // Lets poll() get from a finished easy handle back to its Running.
  CurlLibrary::easy_setopt(easy, CURLOPT_PRIVATE, static_cast<void*>(running.get()));
  // Keeps curl from using signals for its timeouts, which would affect the whole process.
  CurlLibrary::easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  CurlLibrary::easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str());
  // The handle was not added, so it is freed directly and not through release(); that happens
  // before `running` goes, whose address it holds.
  if (CurlLibrary::multi_add_handle(handle, easy) != CURLM_OK) {
    CurlLibrary::easy_cleanup(easy);
    fail(*transfer, "the web library cannot start a transfer");
    return;
  }
  s.network.push_back(std::move(running));
}

}  // namespace

void WebTransfers::start(const std::shared_ptr<WebTransfer>& transfer) {
  State& s = state();
  // A copy, so a later setLimits() does not change transfers already started.
  transfer->limits = s.limits;
  Engine::setTransferStage(&WebTransfers::poll);
  // Compared with exact case, unlike the web prefixes below.
  if (transfer->url.rfind(kPackagePrefix, 0) == 0) {
    s.package.push_back(transfer);
    return;
  }
  if (!startsWithNoCase(transfer->url, "http://") && !startsWithNoCase(transfer->url, "https://")) {
    fail(*transfer, "not an http or https address");
    return;
  }
  // Asked for when `polls` is 5, it is passed over by poll 6 (5 + 1 < 6 is false) and begun by
  // poll 7.
  s.asked.push_back({transfer, s.polls});
}

// Looks in all three lists, then drops the body and texture even when the transfer had already
// completed. The outcome is left alone, so one cancelled in progress never becomes done().
void WebTransfers::cancel(const std::shared_ptr<WebTransfer>& transfer) {
  State& s = state();
  auto& network = s.network;
  for (auto it = network.begin(); it != network.end(); ++it) {
    if ((*it)->transfer == transfer) {
      release(**it);
      network.erase(it);
      // The erase has invalidated `it`, so the loop must not go on.
      break;
    }
  }
  std::erase(s.package, transfer);
  std::erase_if(s.asked, [&transfer](const Asked& each) { return each.transfer == transfer; });
  std::string().swap(transfer->body);
  transfer->texture.reset();
}

void WebTransfers::poll() {
  State& s = state();
  ++s.polls;
  if (s.network.empty() && s.package.empty() && s.asked.empty()) return;
  // A transfer goes on the wire at the poll of the frame after the one that asked for it:
  // the frame that asks (often the first, still being shown) is not made longer by starting
  // the web library, and the transfer has a whole frame to be cancelled for free.
  if (!s.asked.empty()) {
    std::vector<Asked> due;
    for (auto it = s.asked.begin(); it != s.asked.end();) {
      if (it->pollsBefore + 1 < s.polls) {
        due.push_back(std::move(*it));
        it = s.asked.erase(it);
      } else {
        ++it;
      }
    }
    for (Asked& each : due) begin(each.transfer);
  }
  if (!s.package.empty()) {
    std::vector<std::shared_ptr<WebTransfer>> due;
    due.swap(s.package);
    for (auto& transfer : due) readPackageFile(*transfer);
  }
  // Also keeps a null multi handle from curl: `network` gets an entry only after multi() has
  // succeeded.
  if (s.network.empty()) return;
  int stillRunning = 0;
  CurlLibrary::multi_perform(s.multi, &stillRunning);
  int left = 0;
  while (CURLMsg* message = CurlLibrary::multi_info_read(s.multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    void* owner = nullptr;
    CurlLibrary::easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
    auto* running = static_cast<Running*>(owner);
    if (!running) continue;
    // Frees the easy handle, after which curl's `message` may no longer be read. The Running is
    // erased only afterwards, because finish() works on it.
    finish(*running, message->data.result);
    std::erase_if(s.network, [running](const std::unique_ptr<Running>& each) { return each.get() == running; });
  }
}

std::size_t WebTransfers::running() { return state().network.size() + state().package.size() + state().asked.size(); }

const WebLimits& WebTransfers::limits() { return state().limits; }

void WebTransfers::setLimits(const WebLimits& limits) { state().limits = limits; }

}  // namespace engine
