/*
 * Opens SDL_ttf fonts on demand and keeps them by file and pixel size. font() picks the file from
 * the text's script and stamps the entry with the current frame; endFrame() advances that count
 * and closes entries left idle. A pointer from font() is therefore only borrowed and should be
 * asked for again each frame.
 */
#include "platform/render/FontLibrary.h"

#include <SDL_ttf.h>

#include "platform/base/Debug.h"
#include "platform/device/Resources.h"

namespace engine {

FontLibrary::FontLibrary() {
  if (TTF_Init() != 0) Debug::LogError(std::string("Cannot start the font engine: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
  // Fonts have to be closed before TTF_Quit() shuts the library down.
  for (auto& [key, open] : fonts_) TTF_CloseFont(open.font);
  fonts_.clear();
  if (TTF_WasInit()) TTF_Quit();
}

bool FontLibrary::hasThai(std::string_view text) {
  // U+0E00..U+0E7F are encoded as E0 B8 xx and E0 B9 xx; E0 is always a lead byte.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    auto lead = static_cast<unsigned char>(text[i]);
    auto next = static_cast<unsigned char>(text[i + 1]);
    if (lead == 0xE0 && (next == 0xB8 || next == 0xB9)) return true;
  }
  return false;
}

std::string FontLibrary::fileFor(std::string_view text, bool bold) {
  if (hasThai(text)) return bold ? "Garuda-Bold.ttf" : "Garuda.ttf";
  return bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
}

TTF_Font* FontLibrary::font(std::string_view text, bool bold, int pixelSize) {
  if (pixelSize < 1) pixelSize = 1;
  auto key = std::make_pair(fileFor(text, bold), pixelSize);
  if (auto found = fonts_.find(key); found != fonts_.end()) {
    found->second.lastUsed = frame_;
    return found->second.font;
  }
  // Kept by file name alone: a failure at one size also rules out the sizes not yet open.
  if (failed_.count(key.first)) return nullptr;
  auto file = Resources::fontPath(key.first);
  TTF_Font* opened = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
  if (!opened) {
    failed_.insert(key.first);
    Debug::LogWarning("Cannot open the font " + key.first + ", its texts are not drawn: " +
                      (file.empty() ? std::string("not in the assets") : std::string(TTF_GetError())));
    return nullptr;
  }
  fonts_.emplace(key, Open{opened, frame_});
  return opened;
}

void FontLibrary::endFrame(std::uint64_t maxIdleFrames) {
  ++frame_;
  // Sweeps every 64th frame only. With `maxIdleFrames` 100, a font last used at frame 20 survives
  // frame 64 (44 idle) and is closed at 128 (108 idle).
  if (frame_ % 64 != 0) return;
  for (auto it = fonts_.begin(); it != fonts_.end();) {
    if (frame_ - it->second.lastUsed > maxIdleFrames) {
      TTF_CloseFont(it->second.font);
      it = fonts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
