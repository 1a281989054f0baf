#include "platform/render/HeadlessBackend.h"

#include "platform/render/Renderer.h"

namespace engine {

bool HeadlessBackend::screenshot(const std::filesystem::path& file) { return Renderer::renderToPng(file); }

}  // namespace engine
