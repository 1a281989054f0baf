/*
 * Serves canned HTTP replies on the loopback interface from one background thread. The constructor
 * opens the listener and a wake-up pipe, then starts serve(), which polls the sockets, collects
 * each request, has handle() choose the reply, and sends it at the pace its mode sets. Connections
 * belong to that thread alone; routes, recorded requests, counters and the stop flag are shared
 * with callers under mutex_. stop() ends the thread and is also run by the destructor.
 */
#include "tests/support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <list>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

void nonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK); }

const char* reasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

}  // namespace

// One accepted client, from accept to close. The reply is complete once sent reaches the size of
// out, which means something only after answered is set.
struct LocalHttpServer::Connection {
  int fd = -1;
  std::string in;
  std::string out;
  std::size_t sent = 0;
  bool answered = false;  ///< the request was read and the reply chosen
  Reply::Mode mode = Reply::Mode::Whole;
  std::chrono::milliseconds gap{0};
  Clock::time_point nextByte{};
};

LocalHttpServer::LocalHttpServer() {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  if (listener_ < 0) throw std::runtime_error("no socket");
  int yes = 1;
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, so servers running side by side don't collide;
  // getsockname below reads back the number chosen.
  address.sin_port = 0;
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 16) != 0) {
    close(listener_);
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  socklen_t length = sizeof address;
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // serve() accepts in a loop until accept fails; on a blocking listener that loop would hang once
  // the queue is empty.
  nonBlocking(listener_);
  if (pipe(wake_) != 0) throw std::runtime_error("no pipe");
  // Started last, since serve() uses the listener and the pipe straight away.
  thread_ = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer() { stop(); }

std::string LocalHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::route(const std::string& path, Reply reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Replaces an earlier reply for the path. Requests already answered keep the copy they took.
  routes_[path] = std::move(reply);
}

std::vector<std::string> LocalHttpServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::size_t LocalHttpServer::abandoned() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return abandoned_;
}

std::size_t LocalHttpServer::open() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return open_;
}

void LocalHttpServer::stop() {
  // A joined thread is no longer joinable, so a second call, such as the destructor's after an
  // explicit stop, does nothing.
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  char byte = 1;
  (void)!write(wake_[1], &byte, 1);
  // The pipe may be closed only after the join, because the thread polls its read end until it
  // leaves the loop.
  thread_.join();
  close(wake_[0]);
  close(wake_[1]);
}

void LocalHttpServer::handle(Connection& connection) {
  const std::size_t end = connection.in.find("\r\n\r\n");
  // Without the blank line the headers are incomplete. The text stays in the buffer and the next
  // read calls this again, so a request may arrive in pieces.
  if (end == std::string::npos) return;
  const std::size_t lineEnd = connection.in.find("\r\n");
  const std::string line = connection.in.substr(0, lineEnd);
  const std::size_t first = line.find(' '), second = line.find(' ', first + 1);
  const std::string target = first == std::string::npos ? "" : line.substr(first + 1, second - first - 1);
  // For "GET /a?x=1 HTTP/1.1" the target "/a?x=1" is recorded, while the route is looked up as
  // "/a".
  const std::string path = target.substr(0, target.find('?'));
  Reply reply;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(target);
    auto found = routes_.find(path);
    if (found != routes_.end()) {
      reply = found->second;
    } else {
      reply.status = 404;
      reply.body = "no such path";
    }
  }
  std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonPhrase(reply.status) + "\r\n";
  head += "Content-Type: " + reply.contentType + "\r\n";
  // With the length left out, the client can recognise the end of the body only by the connection
  // closing.
  if (!reply.withoutLength) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  if (!reply.location.empty()) head += "Location: " + reply.location + "\r\n";
  head += "Connection: close\r\n\r\n";
  connection.out = head + reply.body;
  connection.mode = reply.mode;
  connection.gap = reply.gap;
  connection.nextByte = Clock::now();
  connection.answered = true;
}

void LocalHttpServer::serve() {
  std::list<Connection> connections;
  // Closes the socket and updates the counters, but leaves the list entry to the caller, whose
  // iterator still points at it.
  auto finish = [this](Connection& connection, bool complete) {
    close(connection.fd);
    connection.fd = -1;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!complete) ++abandoned_;
    --open_;
  };
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) break;
    }
    // Slot 0 is the pipe, slot 1 the listener, and connections follow in list order from slot 2;
    // the loop further down relies on this layout.
    std::vector<pollfd> watched{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
    int timeout = 50;
    const auto now = Clock::now();
    for (auto& connection : connections) {
      short events = POLLIN;
      const bool writing = connection.answered && connection.sent < connection.out.size();
      // Asked for only while bytes are waiting: an idle socket is nearly always writable and would
      // make poll return at once, spinning the loop.
      if (writing && connection.mode == Reply::Mode::Whole) events |= POLLOUT;
      if (writing && connection.mode == Reply::Mode::Trickle) {
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(connection.nextByte - now).count();
        // Shrinks the wait to the earliest byte due: gaps of 20 and 5 ms left give 5, and an
        // overdue byte gives 0.
        timeout = std::clamp(static_cast<int>(wait), 0, timeout);
      }
      watched.push_back({connection.fd, events, 0});
    }
    poll(watched.data(), watched.size(), timeout);
    if (watched[0].revents & POLLIN) break;
    if (watched[1].revents & POLLIN) {
      for (int fd; (fd = accept(listener_, nullptr, nullptr)) >= 0;) {
        nonBlocking(fd);
        connections.push_back({});
        connections.back().fd = fd;
        std::lock_guard<std::mutex> lock(mutex_);
        ++open_;
      }
    }
    std::size_t index = 2;
    // The index advances even when an entry is erased, because watched still has that connection's
    // slot.
    for (auto it = connections.begin(); it != connections.end(); ++index) {
      Connection& connection = *it;
      const short events = index < watched.size() ? watched[index].revents : 0;  // accepted just now: none yet
      bool closed = false;
      if (events & (POLLIN | POLLHUP | POLLERR)) {
        char buffer[4096];
        // Read even after the reply is chosen, since a result of 0 is how a departed client shows.
        // Later bytes are discarded.
        ssize_t got = recv(connection.fd, buffer, sizeof buffer, 0);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
          finish(connection, false);
          closed = true;
        } else if (got > 0 && !connection.answered) {
          connection.in.append(buffer, static_cast<std::size_t>(got));
          handle(connection);
        }
      }
      // Tried without checking POLLOUT, so a request just handled is answered in the same pass; a
      // full socket merely reports EAGAIN and is retried.
      if (!closed && connection.answered && connection.mode != Reply::Mode::Never) {
        std::size_t want = connection.out.size() - connection.sent;
        if (connection.mode == Reply::Mode::Trickle) {
          want = Clock::now() >= connection.nextByte ? std::min<std::size_t>(want, 1) : 0;
        }
        if (want > 0) {
          // MSG_NOSIGNAL turns a vanished client into an error code instead of a SIGPIPE that
          // would end the test process.
          ssize_t put = send(connection.fd, connection.out.data() + connection.sent, want, MSG_NOSIGNAL);
          if (put > 0) {
            connection.sent += static_cast<std::size_t>(put);
            connection.nextByte = Clock::now() + connection.gap;
          } else if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            finish(connection, false);
            closed = true;
          }
        }
        if (!closed && connection.sent == connection.out.size()) {
          shutdown(connection.fd, SHUT_WR);
          finish(connection, true);
          closed = true;
        }
      }
      it = closed ? connections.erase(it) : std::next(it);
    }
  }
  for (auto& connection : connections) {
    // On stopping, a client whose request never completed is not counted as abandoned, but one
    // with reply bytes unsent is, including a reply in Never mode.
    if (connection.fd >= 0) finish(connection, !connection.answered || connection.sent == connection.out.size());
  }
  close(listener_);
  listener_ = -1;
}
