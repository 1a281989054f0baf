/*
 * Counts presses and times them from the first of the series.
 */
#include "toolkit/DoubleClick.h"

#include "platform/engine/Time.h"

void DoubleClick::OnPointerDown() {
  const float now = static_cast<float>(engine::Time::time());
  clicked += 1;
  if (clicked == 1) clicktime = now;
  if (clicked >= static_cast<float>(numeberOfClicks) && now - clicktime < clickdelay) {
    // The series is cleared before the event fires, so a listener already finds the count at zero.
    clicked = 0;
    clicktime = 0;
    onDoubleClick.Invoke();
    return;
  }
  if (clicked >= static_cast<float>(numeberOfClicks + 1) || now - clicktime > 1.0f) clicked = 0;
}
