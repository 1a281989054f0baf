/*
 * Polls the keys 1 to 4 each frame and clicks the matching answer button.
 */
#include "core/AnswerKeys.h"

#include <string>

#include "platform/ui/Input.h"

void AnswerKeys::Update() {
  for (int i = 0; i < 4; ++i) {
    if (!engine::Input::GetKeyDown(std::to_string(i + 1))) continue;
    engine::Button* button = answers[i].get();
    // An empty slot is passed over.
    if (button && button->interactable && button->isActiveAndEnabled()) button->click();
  }
}
