#include "platform/render/HeadlessBackend.h"

#include "platform/render/Renderer.h"

namespace engine {

HeadlessBackend::HeadlessBackend() { Texture2D::setScreenReader([] { return Renderer::renderToPicture(); }); }

HeadlessBackend::~HeadlessBackend() { Texture2D::setScreenReader(nullptr); }

bool HeadlessBackend::screenshot(const std::filesystem::path& file) { return Renderer::renderToPng(file); }

}  // namespace engine
