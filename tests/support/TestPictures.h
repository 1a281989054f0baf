#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

/// Encoded pictures made in the test, for the image decoding and the promotion images.
namespace testpictures {

/// A PNG file of `width` x `height` pixels: the left half `left`, the right half `right`.
std::vector<std::uint8_t> png(int width, int height, SDL_Color left, SDL_Color right);
inline std::vector<std::uint8_t> png(int width, int height, SDL_Color colour) { return png(width, height, colour, colour); }
/// The same as a JPEG file.
std::vector<std::uint8_t> jpeg(int width, int height, SDL_Color left, SDL_Color right);
/// A PNG whose header says `width` x `height` but that holds nothing more than its header.
std::vector<std::uint8_t> pngHeaderOnly(std::uint32_t width, std::uint32_t height);
/// Bytes as a text (bodies and Base64 take text).
inline std::string asText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace testpictures
