#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// A picture made at run time, held in memory: 32-bit colour with alpha (RGBA, rows from
/// the top). It belongs to whoever holds it and is never saved nor listed among the scene's
/// objects. Images show it through a sprite (`Sprite::Create`).
class Texture2D {
 public:
  enum class FilterMode { Point, Bilinear };

  /// The largest side this platform makes a texture of.
  static constexpr int kMaxSide = 4096;

  /// A transparent texture of `width` x `height` pixels, or null when the platform cannot
  /// make one of that size (a side below 1 or above kMaxSide).
  static std::shared_ptr<Texture2D> Create(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  /// How the picture is sampled when drawn larger or smaller than its size.
  FilterMode filterMode = FilterMode::Bilinear;

  /// The pixels, 4 bytes each (made on first use for a texture that was never loaded).
  const std::vector<std::uint8_t>& pixels() const;
  /// Changes whenever the pixels do, so that drawing can keep its copy until then.
  std::uint64_t revision() const { return revision_; }
  /// Unique to this texture for the whole run.
  std::uint64_t id() const { return id_; }

  /// Decodes PNG or JPEG bytes into the texture, which takes the picture's own size. False,
  /// and the texture unchanged, for any other data, a damaged or cut-off file, or a picture
  /// with a side above kMaxSide (its header is checked before anything is decoded).
  bool LoadImage(const std::uint8_t* bytes, std::size_t size);
  bool LoadImage(const std::vector<std::uint8_t>& bytes) { return LoadImage(bytes.data(), bytes.size()); }
  /// The texture encoded as a PNG file; empty when encoding fails.
  std::vector<std::uint8_t> EncodeToPNG() const;

 private:
  Texture2D(int width, int height);

  int width_;
  int height_;
  mutable std::vector<std::uint8_t> pixels_;
  std::uint64_t revision_ = 0;
  std::uint64_t id_;
};

}  // namespace engine
