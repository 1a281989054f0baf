/*
 * Records each sound request in the outbox first, then passes it to the installed player, if there
 * is one.
 */
#include "platform/media/Audio.h"

#include "platform/base/Outbox.h"

namespace engine {
namespace {

std::function<void(const std::string&)>& player() {
  static std::function<void(const std::string&)> installed;
  return installed;
}

}  // namespace

void Audio::play(const std::string& name) {
  Outbox::record("sound", {name});
  if (player()) player()(name);
}

void Audio::setPlayer(std::function<void(const std::string&)> newPlayer) { player() = std::move(newPlayer); }

}  // namespace engine
