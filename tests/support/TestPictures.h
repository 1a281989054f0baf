#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

/// Encoded pictures made in the test (their bytes in a string, as bodies and PNG encoding hold them), for the image
/// decoding and the promotion images.
namespace testpictures {

/// A PNG file of `width` x `height` pixels: the left half `left`, the right half `right`.
std::string png(int width, int height, SDL_Color left, SDL_Color right);
inline std::string png(int width, int height, SDL_Color colour) { return png(width, height, colour, colour); }
/// The same as a JPEG file.
std::string jpeg(int width, int height, SDL_Color left, SDL_Color right);
/// A PNG whose header says `width` x `height` but that holds nothing more than its header.
std::string pngHeaderOnly(std::uint32_t width, std::uint32_t height);

}  // namespace testpictures
