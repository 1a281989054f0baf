#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// A small HTTP server on 127.0.0.1 in a thread of the test, for the web facility's bad
/// cases: each path gets a scripted reply (a status and body, a reply that never comes, one
/// that trickles a byte at a time, a redirect). It picks a free port when made and stops, with
/// every connection closed, when destroyed or `stop()`ped.
class LocalHttpServer {
 public:
  struct Reply {
    enum class Mode { Whole, Never, Trickle };
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    Mode mode = Mode::Whole;
    /// Sent as the Location header (a redirect when the status is 3xx).
    std::string location;
    /// Trickle: the pause between two bytes.
    std::chrono::milliseconds gap{100};
    /// Whole: send no Content-Length and close the connection to end the body.
    bool withoutLength = false;

    static Reply whole(int status, std::string body, std::string contentType = "text/plain; charset=utf-8") {
      Reply reply;
      reply.status = status;
      reply.body = std::move(body);
      reply.contentType = std::move(contentType);
      return reply;
    }
    static Reply unsized(std::string body) {
      Reply reply = whole(200, std::move(body));
      reply.withoutLength = true;
      return reply;
    }
    static Reply never() {
      Reply reply;
      reply.mode = Mode::Never;
      return reply;
    }
    static Reply trickle(std::string body, std::chrono::milliseconds gap) {
      Reply reply = whole(200, std::move(body));
      reply.mode = Mode::Trickle;
      reply.gap = gap;
      return reply;
    }
    static Reply redirect(int status, std::string location) {
      Reply reply = whole(status, "");
      reply.location = std::move(location);
      return reply;
    }
  };

  LocalHttpServer();
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int port() const { return port_; }
  /// "http://127.0.0.1:PORT" + path.
  std::string url(const std::string& path) const;
  /// The reply for requests whose path (before any "?") is `path`; others get 404.
  void route(const std::string& path, Reply reply);
  /// Request targets (path and query) in the order they came.
  std::vector<std::string> requests() const;
  /// Connections the client closed before the reply was complete.
  std::size_t abandoned() const;
  /// Connections open right now.
  std::size_t open() const;
  /// Closes the listening socket and every connection; the port then refuses connections.
  void stop();

 private:
  struct Connection;
  void serve();
  void handle(Connection& connection);

  int listener_ = -1;
  int wake_[2] = {-1, -1};
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, Reply> routes_;
  std::vector<std::string> requests_;
  std::size_t abandoned_ = 0;
  std::size_t open_ = 0;
  bool stopping_ = false;
};
