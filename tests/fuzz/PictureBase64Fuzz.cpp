// A promotional picture from the Base64 text kept in the stored notification record: a
// picture comes only from well-formed Base64 of a PNG or JPEG file that decodes, it is as
// big as the file says (a PNG's header), each side between 1 and the texture's cap, and its
// pixels fill it; anything else gives no picture and no exception.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Texture2D.h"
#include "promotion/DialogNotification.h"
#include "questions/Base64.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

std::uint32_t bigEndian32(const std::vector<unsigned char>& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(fuzz::text(data, size));
  std::optional<engine::Sprite> picture;
  try {
    picture = DialogNotification::Base64ToImage(text);
  } catch (const std::exception&) {
    fuzz::require(false, "no exception leaves the picture reader");
  }
  if (!picture) return 0;
  fuzz::require(Base64::isWellFormed(text), "a picture only from well-formed Base64");
  const std::vector<unsigned char> bytes = Base64::decode(text);
  fuzz::require(bytes.size() >= 24, "a picture only from a file with a whole header");
  const bool png = bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
  const bool jpeg = bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
  fuzz::require(png || jpeg, "a picture only from a PNG or JPEG file");
  const auto& texture = picture->texture;
  fuzz::require(texture != nullptr, "a picture has a texture");
  const int side = engine::Texture2D::kMaxSide;
  fuzz::require(texture->width() >= 1 && texture->width() <= side && texture->height() >= 1 &&
                    texture->height() <= side,
                "each side between 1 and the cap");
  if (png) {
    fuzz::require(static_cast<std::uint32_t>(texture->width()) == bigEndian32(bytes, 16) &&
                      static_cast<std::uint32_t>(texture->height()) == bigEndian32(bytes, 20),
                  "as big as the PNG header says");
  }
  fuzz::require(picture->rect.width == static_cast<float>(texture->width()) &&
                    picture->rect.height == static_cast<float>(texture->height()),
                "the sprite shows the whole picture");
  fuzz::require(texture->pixels().size() ==
                    static_cast<std::size_t>(texture->width()) * static_cast<std::size_t>(texture->height()) *
                        static_cast<std::size_t>(texture->bytesPerPixel()),
                "the pixels fill the picture");
  return 0;
}
