#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// A picture in memory, rows from the top: 24-bit RGB (the screen's pixels) or 32-bit RGBA
/// (decoded pictures). It can take the screen's pixels from the last drawn picture, decode
/// PNG and JPEG files and be written out as PNG. It belongs to whoever holds it and is never
/// saved nor listed among the scene's objects; images show it through a sprite
/// (`Sprite::Create`).
class Texture2D {
 public:
  enum class Format { RGB24, RGBA32 };
  enum class FilterMode { Point, Bilinear };
  /// What the drawing backend gives: the whole screen's picture, or nothing when it cannot.
  using ScreenReader = std::function<std::optional<Texture2D>()>;

  /// The largest side this platform makes a texture of.
  static constexpr int kMaxSide = 4096;

  /// A black (RGB24) or transparent (RGBA32) picture of `width` x `height` pixels.
  Texture2D(int width, int height, Format format = Format::RGB24);
  Texture2D(const Texture2D& other);
  Texture2D& operator=(const Texture2D& other);
  Texture2D(Texture2D&& other) noexcept;
  Texture2D& operator=(Texture2D&& other) noexcept;
  ~Texture2D() = default;

  /// A shared RGBA32 texture for sprites, or null when the platform cannot make one of that
  /// size (a side below 1 or above kMaxSide).
  static std::shared_ptr<Texture2D> Create(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  Format format() const { return format_; }
  int bytesPerPixel() const { return format_ == Format::RGB24 ? 3 : 4; }
  /// How the picture is sampled when drawn larger or smaller than its size.
  FilterMode filterMode = FilterMode::Bilinear;

  /// The pixels, `bytesPerPixel()` bytes each, row after row from the top. They are made on
  /// first use: a texture made for a header's size may be replaced before it is drawn.
  const std::vector<std::uint8_t>& pixels() const;
  /// The pixels, to be written (counts as a change of the picture).
  std::vector<std::uint8_t>& pixels();
  /// Changes whenever the pixels may have, so that drawing can keep its copy until then.
  std::uint64_t revision() const { return revision_; }
  /// Unique to this texture (a copy gets its own) for the whole run.
  std::uint64_t id() const { return id_; }

  /// Copies the screen's pixels into this picture, from the screen's lower-left corner over
  /// this picture's size; false (and nothing changed) when no backend can read the screen.
  bool ReadPixels();
  /// Decodes PNG or JPEG bytes into the texture, which takes the picture's own size and the
  /// RGBA32 format. False, and the texture unchanged, for any other data, a damaged or cut-off
  /// file, or a picture with a side above kMaxSide (its header is checked before anything is
  /// decoded).
  bool LoadImage(const std::uint8_t* bytes, std::size_t size);
  bool LoadImage(const std::string& bytes) {
    return LoadImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  /// The picture as a PNG file's bytes; nothing when encoding failed.
  std::optional<std::string> EncodeToPNG() const;

  /// Installed by the drawing backend (null when it goes).
  static void setScreenReader(ScreenReader reader);

 private:
  int width_;
  int height_;
  Format format_;
  mutable std::vector<std::uint8_t> pixels_;
  std::uint64_t revision_ = 0;
  std::uint64_t id_;
};

}  // namespace engine
