/*
 * Each frame either places the glow at the right answer's button and pulses its alpha, or hides it
 * when no defused round offers such a button.
 */
#include "core/DefuseGlow.h"

#include <cmath>

#include "core/GameControlPrefs.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

void DefuseGlow::Update() {
  CanvasGame* game = round.get();
  engine::Image* light = glow.get();
  if (!game || !light) return;
  engine::GameObject& object = light->gameObject();
  bool defused = CanvasGame::estaDesactivada && CanvasGame::isGameOver;
  engine::Button* right = defused ? game->getButtonAnswer(GameControlPrefs::getCorrectAnswer()) : nullptr;
  if (!right) {
    if (object.activeSelf()) object.SetActive(false);
    return;
  }
  if (!object.activeSelf()) {
    object.SetActive(true);
    // Restarting the clock here makes each showing begin at the dimmest point.
    shownAt_ = engine::Time::time();
  }
  object.transform().setPosition(right->transform().position());
  float phase = static_cast<float>(engine::Time::time() - shownAt_) / pulseSeconds;
  // Alpha runs from 0.55 to 1: phase 0 gives 0.55, 0.5 gives 1, and 1 is back at 0.55.
  light->color.a = 0.55f + 0.45f * std::fabs(std::sin(phase * 3.14159265f));
}

void DefuseGlow::OnDisable() {
  if (engine::Image* light = glow.get()) light->gameObject().SetActive(false);
}
