#pragma once

#include <initializer_list>
#include <string>

namespace engine {

/// A shared library opened while the game runs rather than linked, for one that only some
/// runs need (and that would otherwise cost every start its loading); kept open until the
/// process ends.
class SharedLibrary {
 public:
  /// Opens the first of `names` that is there; false (with the reason in `error()`) when
  /// none is.
  bool open(std::initializer_list<const char*> names);
  /// The function `symbol` of the library, into `function`; false when it has none.
  template <typename F>
  bool find(const char* symbol, F& function) const {
    function = reinterpret_cast<F>(address(symbol));
    return function != nullptr;
  }
  const std::string& error() const { return error_; }

 private:
  void* address(const char* symbol) const;

  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace engine
