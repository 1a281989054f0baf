#include "platform/device/UrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/base/Debug.h"

extern char** environ;

namespace engine {

namespace {

/// Handlers started earlier; the finished ones are reaped at the next start, so the game
/// never waits for one and leaves no process-wide signal setting changed.
std::vector<pid_t>& started() {
  static std::vector<pid_t> children;
  return children;
}

void reapFinished() {
  auto& children = started();
  children.erase(std::remove_if(children.begin(), children.end(),
                                [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; }),
                 children.end());
}

}  // namespace

void openWithDesktopHandler(const std::string& url) {
  reapFinished();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t child = 0;
  int status = posix_spawnp(&child, "xdg-open", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (status != 0) {
    Debug::LogWarning("Cannot start xdg-open for " + url);
    return;
  }
  started().push_back(child);
}

}  // namespace engine
