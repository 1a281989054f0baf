/*
 * Asks the engine for the current platform on every call and compares the answer, keeping nothing
 * between calls.
 */
#include "toolkit/Platform.h"

#include "platform/device/Application.h"

using engine::Application;
using engine::RuntimePlatform;

bool Platform::isAndroid() { return Application::platform() == RuntimePlatform::Android; }

bool Platform::isIPhone() {
  auto platform = Application::platform();
  return platform == RuntimePlatform::IPhonePlayer || platform == RuntimePlatform::OSXPlayer ||
         platform == RuntimePlatform::OSXEditor;
}

// This value also satisfies isIPhone, so test here first where the two must differ.
bool Platform::isOSEditor() { return Application::platform() == RuntimePlatform::OSXEditor; }
bool Platform::isWINEditor() { return Application::platform() == RuntimePlatform::WindowsEditor; }
