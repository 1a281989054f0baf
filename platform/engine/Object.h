#pragma once

#include <cassert>
#include <memory>
#include <string>

namespace engine {

/// Base of everything that lives in a scene. Its life token lets `Ref` see when it is gone.
class Object {
 public:
  Object() = default;
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  virtual const std::string& name() const = 0;
  std::weak_ptr<void> lifeToken() const { return life_; }

 private:
  std::shared_ptr<char> life_ = std::make_shared<char>(0);
};

/// A reference to a scene object that reads as null once the object has been destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* object) : object_(object), token_(object ? object->lifeToken() : std::weak_ptr<void>()) {}  // NOLINT

  T* get() const { return token_.expired() ? nullptr : object_; }
  T* operator->() const {
    T* object = get();
    assert(object && "reference to a destroyed object");
    return object;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

 private:
  T* object_ = nullptr;
  std::weak_ptr<void> token_;
};

}  // namespace engine
