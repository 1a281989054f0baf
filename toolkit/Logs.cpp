/*
 * Passes each message on to the engine's debug console while isDebug is set, wrapping warnings and
 * errors in colour tags first.
 */
#include "toolkit/Logs.h"

#include "platform/base/Debug.h"
#include "platform/engine/Object.h"

void Logs::info(const std::string& txt) {
  if (isDebug) engine::Debug::Log(txt);
}

void Logs::debug(const std::string& txt) {
  if (isDebug) engine::Debug::Log(txt);
}

void Logs::warn(const std::string& txt) {
  if (isDebug) engine::Debug::LogWarning("<color=orange>" + txt + "</color>");
}

void Logs::error(const std::string& txt) {
  if (isDebug) engine::Debug::LogError("<color=red>" + txt + "</color>");
}

void Logs::exception(const std::exception& e, const engine::Object* ob) {
  // Without an object the entry is still logged, with an empty name.
  if (isDebug) engine::Debug::LogException(e.what(), ob ? ob->name() : std::string());
}
