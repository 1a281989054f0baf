/*
 * Hands a URL to the desktop's xdg-open as a separate process and returns at once, logging a
 * warning when the process cannot be started.
 */
#include "platform/UrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "platform/Debug.h"

extern char** environ;

namespace engine {

void openWithDesktopHandler(const std::string& url) {
  // Children are reaped by the system: the game never waits for the handler.
  std::signal(SIGCHLD, SIG_IGN);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::string program = "xdg-open";
  // The URL travels as one argument with no shell in between, so characters such as & or ; reach
  // the handler unchanged.
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t child = 0;
  // posix_spawnp looks the program up in PATH and returns an error number directly, 0 meaning
  // success.
  int status = posix_spawnp(&child, "xdg-open", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (status != 0) Debug::LogWarning("Cannot start xdg-open for " + url);
}

}  // namespace engine
