#include "core/ClockWarning.h"

#include <cmath>

#include "platform/ui/Text.h"

bool ClockWarning::isWarning() const {
  const CanvasGame* game = round.get();
  if (!game) return false;
  if (CanvasGame::estaDesactivada) return false;
  if (CanvasGame::isGameOver && game->minutes < 0) return true;  // timed out: 00:00:00 in red
  return game->isTime && game->minutes == 0 && game->seconds < static_cast<float>(warningSeconds);
}

void ClockWarning::Update() {
  auto* clock = GetComponent<engine::Text>();
  CanvasGame* game = round.get();
  if (!clock || !game) return;
  if (!isWarning()) {
    clock->color = normalColor;
    return;
  }
  // Brightest as each second begins (hundredths near 100), dimmer as it runs out.
  float beat = std::fmax(0.0f, std::fmin(1.0f, game->miliseconds / 100.0f));
  engine::Color pulse = warningColor;
  pulse.a = 0.85f + 0.15f * beat;
  clock->color = pulse;
}
