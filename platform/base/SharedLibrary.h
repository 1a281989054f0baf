#pragma once

#include <initializer_list>
#include <stdexcept>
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

/// A library's table of functions, loaded once: the functions, or why they are not there.
template <typename Functions>
struct LibraryTable {
  Functions functions;
  std::string error;

  /// The functions; throws std::runtime_error with the reason when they are not there.
  const Functions& get() const {
    if (!error.empty()) throw std::runtime_error(error);
    return functions;
  }
};

/// Opens the first of `names` into `library` (which then stays open) and fills a table
/// with `findAll(library, functions)`, which says whether it found every one; `what` names
/// the library for the reason ("the picture library cannot be loaded: ...").
template <typename Functions, typename FindAll>
LibraryTable<Functions> loadTable(SharedLibrary& library, std::initializer_list<const char*> names, const char* what,
                                  FindAll&& findAll) {
  LibraryTable<Functions> table;
  if (!library.open(names)) {
    table.error = std::string("the ") + what + " library cannot be loaded: " + library.error();
  } else if (!findAll(static_cast<const SharedLibrary&>(library), table.functions)) {
    table.error = std::string("the ") + what + " library lacks a function the game calls";
  }
  return table;
}

}  // namespace engine
