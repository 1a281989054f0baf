#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

struct Vector2 {
  float x = 0, y = 0;
  friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vector2 operator*(Vector2 a, float k) { return {a.x * k, a.y * k}; }
  friend bool operator==(Vector2, Vector2) = default;
  float magnitude() const { return std::sqrt(x * x + y * y); }
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vector3 operator*(Vector3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
  friend bool operator==(Vector3, Vector3) = default;
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
};

/// Critically damped smoothing of `current` toward `target` over about `smoothTime`, at most
/// `maxSpeed` units per unit of time, for a step of `deltaTime`; `velocity` carries the motion
/// from one step to the next. The length and the direction are those of the whole vector;
/// a step that would pass the target, or can no longer move toward it, stops on it at rest.
template <class V>
V SmoothDamp(V current, V target, V& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  V change = current - target;
  const float maxChange = maxSpeed * smoothTime;
  const float length = change.magnitude();
  if (length > maxChange) change = change * (maxChange / length);
  const V goal = current - change;
  const V temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * e;
  V out = goal + (change + temp) * e;
  // Passing the target stops on it; so does a step too small to move the position at all,
  // which floating point would otherwise leave a hair's breadth short for good.
  if (V::Dot(target - current, out - target) > 0 || (out == current && !(current == target))) {
    out = target;
    velocity = V{};
  }
  return out;
}

/// A colour with float channels in 0..1 (not clamped).
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color, Color) = default;
  friend Color operator*(Color p, Color q) { return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a}; }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

/// A colour with 8-bit channels.
struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(Color32, Color32) = default;
  /// Each channel clamped to 0..1 and rounded to the nearest of 0..255.
  static Color32 from(Color c) {
    auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
  }
  /// Each channel divided by 255.
  Color toColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

/// An axis-aligned rectangle: x, y of the lower-left corner, width and height.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  friend bool operator==(Rect, Rect) = default;
};

/// a + b held to the range of int: a stored count near a limit stays at the limit instead
/// of wrapping round to the other end.
constexpr int saturatingAdd(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

/// a - b held to the range of int.
constexpr int saturatingSubtract(int a, int b) {
  const long long difference = static_cast<long long>(a) - b;
  if (difference > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (difference < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(difference);
}

}  // namespace engine
