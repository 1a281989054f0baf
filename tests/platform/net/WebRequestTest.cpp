/*
 * Drives web requests through the engine's frame loop against a local HTTP server and checks
 * results, timing, limits and cancellation. A Fetcher component awaits a request in a sequence and
 * stores what it saw, and the fixture runs frames until that record appears. Frames advance game
 * time by a fixed step, while the server and the transfer limits work in real time, so the loop
 * also sleeps briefly. Failures are checked in the request's result and in the Debug log, and the
 * server's own records show what really reached the wire.
 */
#include "platform/net/WebRequest.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "platform/base/Debug.h"
#include "platform/base/Outbox.h"
#include "platform/device/Application.h"
#include "platform/device/PackageFile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Time.h"
#include "platform/net/WebTransfers.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestPictures.h"

using namespace engine;
using namespace std::chrono_literals;
using Reply = LocalHttpServer::Reply;
using Result = WebRequest::Result;

namespace {

/// Awaits one request in a timed sequence and notes what it saw.
class Fetcher : public Component {
 public:
  // A copy of the outcome, taken because the request itself belongs to the sequence and is gone
  // once that ends. The default result, InProgress, marks a record that was never filled in.
  struct Seen {
    Result result = Result::InProgress;
    long code = 0;
    std::string body;
    std::string error;
    std::shared_ptr<Texture2D> texture;
    std::int64_t startFrame = 0;
    std::int64_t endFrame = 0;
  };
  // Empty until a request completes, which is how the tests detect completion, and still empty
  // after a cancelled one.
  std::optional<Seen> seen;
  bool sentReturned = false;

  void fetch(WebRequest request) { StartSequence(run(std::move(request))); }

 private:
  Sequence run(WebRequest request) {
    const std::int64_t started = Time::frameCount();
    // Sending and awaiting are separate statements so that the flag between them can show that the
    // call returned before the reply was waited for.
    auto wait = request.SendWebRequest();
    sentReturned = true;
    co_await wait;
    // Runs only when the sequence is resumed with a finished request. If the object is deactivated
    // first, the sequence ends at the await and nothing is stored.
    seen = Seen{request.result(), request.responseCode(), request.text(), request.error(), request.texture(),
                started,          Time::frameCount()};
  }
};

class WebRequestTest : public KraspTest {
 protected:
  void SetUp() override {
    KraspTest::SetUp();
    SceneManager::registerScene("Web", [](Scene& scene) { scene.createRoot("Fetcher").AddComponent<Fetcher>(); });
    Engine::start("Web");
    // The scene owns the component, so this plain pointer is valid only while the object exists.
    // Tests deactivate the object but do not destroy it.
    fetcher_ = GameObject::Find("Fetcher")->GetComponent<Fetcher>();
    WebLimits limits;
    limits.connect = 2000ms;
    limits.total = 400ms;  // long enough for every local reply, short enough for the hung ones
    WebTransfers::setLimits(limits);
  }

  /// Runs frames of 1/60 s (with a short real pause, so that the server gets its turn) until
  /// `done` holds; false after `bound` of real time.
  bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds bound = 5000ms) {
    // The condition is tested before the first frame, so one that already holds runs no frame at
    // all. The bound is real time, because a stuck transfer would not be noticed by counting game
    // time.
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Engine::frame(1.0 / 60);
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  Fetcher::Seen fetch(WebRequest request) {
    // Clearing the record first keeps the answer of an earlier request from being taken for this
    // one. If the request never completes, the test is marked as failed and an empty record is
    // returned, so the caller can go on without reading a missing value.
    fetcher_->seen.reset();
    fetcher_->fetch(std::move(request));
    EXPECT_TRUE(runUntil([this] { return fetcher_->seen.has_value(); })) << "the request never completed";
    return fetcher_->seen.value_or(Fetcher::Seen{});
  }

  static int webLogLines() {
    int count = 0;
    for (const auto& entry : Debug::entries()) {
      // Searching backwards from position 0 can match only at the very start, so this is a prefix
      // test.
      if (entry.text.rfind("Web request ", 0) == 0) ++count;
    }
    return count;
  }

  LocalHttpServer server_;
  Fetcher* fetcher_ = nullptr;
};

TEST_F(WebRequestTest, SuccessAndErrorStatusKeepTheBody) {
  server_.route("/hello", Reply::whole(200, "[\"a\",\"b\"]"));
  server_.route("/broken", Reply::whole(500, "the service is down"));
  server_.route("/empty", Reply::whole(200, ""));
  // The query does not take part in choosing the route, but the server records it, as the check of
  // the first request below shows.
  auto ok = fetch(WebRequest::Get(server_.url("/hello?x=1")));
  EXPECT_EQ(ok.result, Result::Success);
  EXPECT_EQ(ok.code, 200);
  EXPECT_EQ(ok.body, "[\"a\",\"b\"]");
  auto failed = fetch(WebRequest::Get(server_.url("/broken")));
  EXPECT_EQ(failed.result, Result::ProtocolError);
  EXPECT_EQ(failed.code, 500);
  EXPECT_EQ(failed.body, "the service is down") << "an error status keeps the body as sent";
  // No route was set for this path, so the server answers 404.
  auto missing = fetch(WebRequest::Get(server_.url("/nowhere")));
  EXPECT_EQ(missing.result, Result::ProtocolError);
  EXPECT_EQ(missing.code, 404);
  auto empty = fetch(WebRequest::Get(server_.url("/empty")));
  EXPECT_EQ(empty.result, Result::Success);
  EXPECT_EQ(empty.body, "");
  EXPECT_EQ(webLogLines(), 0) << "replies that came are not failures";
  EXPECT_EQ(server_.requests().front(), "/hello?x=1");
  // All four requests are recorded, those with an error status included.
  EXPECT_EQ(Outbox::find("web_get").size(), 4u);
}

TEST_F(WebRequestTest, CompletesOnALaterFrameNeverInsideTheCall) {
  server_.route("/hello", Reply::whole(200, "hi"));
  auto seen = fetch(WebRequest::Get(server_.url("/hello")));
  EXPECT_TRUE(fetcher_->sentReturned);
  EXPECT_GT(seen.endFrame, seen.startFrame);
  // A package file needs no network and could be answered on the spot, so it is checked separately
  // for the same delay.
  auto local = fetch(WebRequest::Get(PackageFile::assetLocation("krasp.conf")));
  EXPECT_GT(local.endFrame, local.startFrame) << "a package file too arrives on a later frame";
}

TEST_F(WebRequestTest, ARequestGoesOnTheWireAtTheFrameAfterTheOneThatAsks) {
  server_.route("/hello", Reply::whole(200, "hi"));
  fetcher_->seen.reset();
  fetcher_->fetch(WebRequest::Get(server_.url("/hello")));
  Engine::frame(1.0 / 60);  // the frame that asks
  // A real pause gives a request that was wrongly sent at once the time to arrive and be recorded
  // by the server.
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(server_.requests().empty()) << "nothing sent in the frame that asked";
  EXPECT_EQ(WebTransfers::running(), 1u) << "but it counts as running";
  ASSERT_TRUE(runUntil([this] { return fetcher_->seen.has_value(); }));
  EXPECT_EQ(fetcher_->seen->result, Result::Success);
  EXPECT_EQ(server_.requests().size(), 1u);
}

TEST_F(WebRequestTest, ARequestCancelledBeforeItsFrameNeverLeaves) {
  server_.route("/hello", Reply::whole(200, "hi"));
  fetcher_->fetch(WebRequest::Get(server_.url("/hello")));
  // No frame has run since the request was made, so it is still waiting to be sent when its
  // sequence ends.
  fetcher_->gameObject().SetActive(false);  // ends the sequence, and the request with it
  // Ten frames are more than the one after which a live request would go out, so an empty server
  // log proves the cancellation.
  for (int i = 0; i < 10; ++i) Engine::frame(1.0 / 60);
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(WebTransfers::running(), 0u);
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(WebRequestTest, EveryLimitIsAConnectionFailureWithOneLogLine) {
  // 5 * 1024 * 1024 is 5242880 bytes, well over the limit of 2097152 that the expected messages
  // name.
  const std::string big(5 * 1024 * 1024, 'x');
  server_.route("/never", Reply::never());
  // Bytes keep coming here, so a limit on silence alone would not end the transfer; the limit on
  // its total time does.
  server_.route("/trickle", Reply::trickle(std::string(200, 'y'), 20ms));
  server_.route("/big", Reply::whole(200, big));
  // Without a stated length the excess can be noticed only while the body is coming in, unlike the
  // case above.
  server_.route("/big-unsized", Reply::unsized(big));
  // The route leads back to itself, so any limit on redirects is bound to be reached.
  server_.route("/loop", Reply::redirect(302, "/loop"));
  server_.route("/to-ftp", Reply::redirect(302, "ftp://127.0.0.1/file"));
  struct Case {
    const char* what;
    std::string url;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"a reply that never comes", server_.url("/never"), "not complete within 400 ms"},
      {"a reply that trickles", server_.url("/trickle"), "not complete within 400 ms"},
      {"a 5 MB body with its length", server_.url("/big"), "larger than 2097152 bytes"},
      {"a 5 MB body without a length", server_.url("/big-unsized"), "larger than 2097152 bytes"},
      {"endless redirects", server_.url("/loop"), "more than 4 redirects"},
      {"a redirect to ftp", server_.url("/to-ftp"), "not http or https"},
      {"an ftp address", "ftp://127.0.0.1/file", "not an http or https address"},
      {"a file address", "file:///etc/hostname", "not an http or https address"},
      {"no address at all", "?package=com.orvel.krasp", "not an http or https address"},
  };
  for (const auto& c : cases) {
    // The log is emptied for each case so that the count of one line belongs to that case alone.
    Debug::clear();
    auto seen = fetch(WebRequest::Get(c.url));
    EXPECT_EQ(seen.result, Result::ConnectionError) << c.what;
    EXPECT_EQ(seen.body, "") << c.what << ": a failed transfer leaves no body";
    EXPECT_NE(seen.error.find(c.reason), std::string::npos) << c.what << ": " << seen.error;
    EXPECT_EQ(webLogLines(), 1) << c.what;
  }
  EXPECT_EQ(WebTransfers::running(), 0u);
}

TEST_F(WebRequestTest, ServerDownIsAConnectionFailure) {
  // The address is taken while the server is up, so the request goes to a port where nobody
  // listens any more.
  const std::string url = server_.url("/hello");
  server_.stop();
  auto seen = fetch(WebRequest::Get(url));
  EXPECT_EQ(seen.result, Result::ConnectionError);
  EXPECT_NE(seen.error.find("no connection"), std::string::npos) << seen.error;
  EXPECT_EQ(webLogLines(), 1);
}

TEST_F(WebRequestTest, AServerThatNeverAcceptsIsAConnectTimeOut) {
  // A listener whose queue is full: the kernel leaves further connection attempts
  // unanswered, as an unreachable host does.
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  // The port stays 0, which lets the system pick a free one; getsockname reads it back for the
  // fillers and the request.
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 0), 0);
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  std::vector<int> fillers;
  // The fillers take up the listener's queue, which is as short as the system allows with a
  // backlog of 0. They are non-blocking because the later ones get no answer and connect would
  // otherwise hang the test.
  for (int i = 0; i < 4; ++i) {
    int filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
    fillers.push_back(filler);
  }
  std::this_thread::sleep_for(50ms);
  WebLimits limits = WebTransfers::limits();
  // The connect limit must be the shorter one here. With the fixture's values, 2000 ms to connect
  // and 400 ms in total, the total would run out first and the error would have another reason.
  limits.connect = 300ms;
  limits.total = 3000ms;
  WebTransfers::setLimits(limits);
  auto seen = fetch(WebRequest::Get("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/"));
  EXPECT_EQ(seen.result, Result::ConnectionError);
  EXPECT_NE(seen.error.find("no connection within 300 ms"), std::string::npos) << seen.error;
  EXPECT_EQ(webLogLines(), 1);
  // The fillers stay open until the request has failed, since closing them earlier could make room
  // in the queue.
  for (int fd : fillers) close(fd);
  close(listener);
}

TEST_F(WebRequestTest, FramesRunOnWhileAReplyIsAwaited) {
  server_.route("/never", Reply::never());
  WebLimits limits = WebTransfers::limits();
  // The fixture's 400 ms could run out before the frames below are done, so the total is raised.
  // It still ends well within the five seconds that runUntil allows.
  limits.total = 2000ms;
  WebTransfers::setLimits(limits);
  fetcher_->fetch(WebRequest::Get(server_.url("/never")));
  const std::int64_t first = Time::frameCount();
  // Waiting for the server to hold the connection makes sure the frames below run during a real
  // wait for the reply and not before the request was sent.
  ASSERT_TRUE(runUntil([this] { return server_.open() == 1; })) << "the request never reached the server";
  for (int i = 0; i < 30; ++i) Engine::frame(1.0 / 60);
  EXPECT_FALSE(fetcher_->seen) << "the request is still waiting";
  EXPECT_GE(Time::frameCount() - first, 30) << "and the frames went on meanwhile";
  EXPECT_TRUE(runUntil([this] { return fetcher_->seen.has_value(); }));
  EXPECT_EQ(fetcher_->seen->result, Result::ConnectionError);
}

TEST_F(WebRequestTest, HidingTheComponentCancelsAndFreesTheTransfer) {
  server_.route("/never", Reply::never());
  WebLimits limits = WebTransfers::limits();
  // Ten seconds are longer than the test waits for anything, so the transfer cannot end through
  // its time limit and be mistaken for a cancelled one.
  limits.total = 10000ms;
  WebTransfers::setLimits(limits);
  fetcher_->fetch(WebRequest::Get(server_.url("/never")));
  ASSERT_TRUE(runUntil([this] { return server_.open() == 1; }));
  EXPECT_EQ(WebTransfers::running(), 1u);
  fetcher_->gameObject().SetActive(false);
  Engine::frame(1.0 / 60);
  EXPECT_EQ(WebTransfers::running(), 0u) << "the transfer ended with its sequence";
  // The server notices the closed connection on its own time, so this waits for it, whereas the
  // count of running transfers is right after a single frame.
  EXPECT_TRUE(runUntil([this] { return server_.abandoned() == 1; }, 2000ms)) << "the connection was closed";
  EXPECT_FALSE(fetcher_->seen) << "the ended sequence saw nothing";
  EXPECT_EQ(webLogLines(), 0) << "a cancelled transfer is not a failure";
}

TEST_F(WebRequestTest, FollowsAFewRedirects) {
  server_.route("/old", Reply::redirect(301, "/new"));
  server_.route("/new", Reply::whole(200, "moved here"));
  auto seen = fetch(WebRequest::Get(server_.url("/old")));
  EXPECT_EQ(seen.result, Result::Success);
  EXPECT_EQ(seen.body, "moved here");
}

TEST_F(WebRequestTest, ReadsFilesOfTheAppPackage) {
  // Read in binary so that the comparison is byte for byte with what the request delivers.
  std::ifstream file(Application::assetsPath() / "krasp.conf", std::ios::binary);
  const std::string onDisk((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  auto seen = fetch(WebRequest::Get(PackageFile::assetLocation("krasp.conf")));
  EXPECT_EQ(seen.result, Result::Success);
  EXPECT_EQ(seen.body, onDisk);
  auto missing = fetch(WebRequest::Get(PackageFile::assetLocation("no-such-file.txt")));
  // A package file has no HTTP status, so a missing one is a connection error and not a protocol
  // error like a 404.
  EXPECT_EQ(missing.result, Result::ConnectionError);
  // The path climbs out of the assets folder, and the request must fail whether or not such a file
  // exists there.
  auto escaping = fetch(WebRequest::Get(PackageFile::assetLocation("../krasp.conf")));
  EXPECT_EQ(escaping.result, Result::ConnectionError) << "nothing outside the assets";
}

TEST_F(WebRequestTest, ImageRequestsDecodePicturesOnly) {
  server_.route("/photo.jpg",
                Reply::whole(200, testpictures::jpeg(64, 32, {255, 0, 0, 255}, {0, 0, 255, 255}), "image/jpeg"));
  server_.route("/logo.png", Reply::whole(200, testpictures::png(30, 20, {0, 255, 0, 255}), "image/png"));
  server_.route("/page", Reply::whole(200, "<html>not a picture</html>", "text/html"));
  server_.route("/gone.png", Reply::whole(404, "no"));
  auto jpeg = fetch(WebRequest::GetTexture(server_.url("/photo.jpg")));
  ASSERT_TRUE(jpeg.texture);
  EXPECT_EQ(jpeg.texture->width(), 64);
  EXPECT_EQ(jpeg.texture->height(), 32);
  auto png = fetch(WebRequest::GetTexture(server_.url("/logo.png")));
  ASSERT_TRUE(png.texture);
  EXPECT_EQ(png.texture->width(), 30);
  auto page = fetch(WebRequest::GetTexture(server_.url("/page")));
  // Transfer and decoding are judged separately: the result stays Success while the texture is
  // empty and the error tells why. Callers must therefore check the texture as well as the result.
  EXPECT_EQ(page.result, Result::Success) << "the transfer itself went well";
  EXPECT_FALSE(page.texture);
  EXPECT_NE(page.error.find("not a PNG or JPEG"), std::string::npos);
  auto gone = fetch(WebRequest::GetTexture(server_.url("/gone.png")));
  EXPECT_EQ(gone.result, Result::ProtocolError);
  EXPECT_FALSE(gone.texture);
}

}  // namespace
