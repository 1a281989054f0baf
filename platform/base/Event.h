#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// A list of handlers called in order; handlers added while it fires wait for the next time.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  void AddListener(Handler handler) { handlers_.push_back(std::move(handler)); }
  void RemoveAllListeners() { handlers_.clear(); }
  std::size_t listenerCount() const { return handlers_.size(); }

  void Invoke(Args... args) const {
    auto handlers = handlers_;
    for (const auto& handler : handlers) handler(args...);
  }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace engine
