#pragma once

#include <string>

namespace engine {

/// Starts the desktop's handler for `url` (xdg-open) as a child process given an argument
/// vector, never through a shell; does not wait for it.
void openWithDesktopHandler(const std::string& url);

}  // namespace engine
