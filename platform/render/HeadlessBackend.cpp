/*
 * Stands in for a screen by sending pixel reads and screenshots to the offscreen renderer; the
 * reader is installed for the backend's lifetime, so two must not overlap.
 */
#include "platform/render/HeadlessBackend.h"

#include "platform/device/Screen.h"
#include "platform/render/Renderer.h"

namespace engine {

HeadlessBackend::HeadlessBackend() { Texture2D::setScreenReader([] { return Renderer::renderToPicture(); }); }

HeadlessBackend::~HeadlessBackend() { Texture2D::setScreenReader(nullptr); }

bool HeadlessBackend::resize(int width, int height) {
  // Refused sizes leave the current one unchanged.
  if (width <= 0 || height <= 0) return false;
  Screen::setSize(width, height);
  return true;
}

bool HeadlessBackend::screenshot(const std::filesystem::path& file) { return Renderer::renderToPng(file); }

}  // namespace engine
