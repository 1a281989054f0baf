#include "tests/support/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace {

std::string findOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    auto candidate = std::filesystem::path(folder.empty() ? "." : folder) / program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

std::filesystem::path socketOf(int number) { return "/tmp/.X11-unix/X" + std::to_string(number); }

}  // namespace

VirtualDisplay::~VirtualDisplay() { stop(); }

bool VirtualDisplay::start(std::string& why) {
  std::string xvfb = findOnPath("Xvfb");
  if (xvfb.empty()) {
    why = "Xvfb is not installed (Debian packages xvfb and xauth), so the real window cannot be tested";
    return false;
  }
  // Xvfb picks a free display number itself when it is given none, so tests that start
  // servers at the same time cannot pick the same one.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (launch(xvfb)) {
      setenv("DISPLAY", (":" + std::to_string(number_)).c_str(), 1);
      unsetenv("WAYLAND_DISPLAY");
      return true;
    }
  }
  why = "Xvfb did not start";
  return false;
}

bool VirtualDisplay::launch(const std::string& xvfb) {
  int ready[2];
  if (pipe(ready) != 0) return false;
  pid_t child = fork();
  if (child < 0) {
    close(ready[0]);
    close(ready[1]);
    return false;
  }
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // no X server outlives a crashed test
    close(ready[0]);
    int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
    }
    std::string fd = std::to_string(ready[1]);
    execl(xvfb.c_str(), "Xvfb", "-nolisten", "tcp", "-screen", "0", "1280x1024x24", "-displayfd", fd.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ready[1]);
  // Xvfb writes its display number once it accepts clients; it closes the pipe when it fails.
  // The number and its newline come in two writes, and Xvfb quits when the second one finds
  // the pipe closed, so the whole line is read before closing it.
  std::string written;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (written.find('\n') == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd waiting{ready[0], POLLIN, 0};
    if (left.count() <= 0 || poll(&waiting, 1, static_cast<int>(left.count())) <= 0) break;
    char chunk[16];
    ssize_t got = read(ready[0], chunk, sizeof chunk);
    if (got <= 0) break;
    written.append(chunk, static_cast<std::size_t>(got));
  }
  close(ready[0]);
  int number = written.find('\n') != std::string::npos ? std::atoi(written.c_str()) : -1;
  for (int tries = 0; number >= 0 && tries < 100 && !std::filesystem::exists(socketOf(number)); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (number >= 0 && std::filesystem::exists(socketOf(number))) {
    pid_ = child;
    number_ = number;
    return true;
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  return false;
}

void VirtualDisplay::stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  for (int tries = 0; tries < 100; ++tries) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, &status, 0);
  pid_ = -1;
}
