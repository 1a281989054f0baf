/*
 * Takes screenshots without a window by having Renderer write the PNG directly.
 */
#include "platform/HeadlessBackend.h"

#include "platform/Renderer.h"

namespace engine {

bool HeadlessBackend::screenshot(const std::filesystem::path& file) { return Renderer::renderToPng(file); }

}  // namespace engine
