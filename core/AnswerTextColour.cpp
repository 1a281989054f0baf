/*
 * Each frame, derives the colours of an answer's text and key hint from the name of the sprite its
 * button shows.
 */
#include "core/AnswerTextColour.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void AnswerTextColour::Update() {
  auto* button = GetComponent<engine::Button>();
  if (!button) return;
  engine::Image* image = button->image();
  engine::Text* label = button->label();
  if (!image || !label) return;
  bool dark = image->sprite.name == darkLook;
  label->color = dark ? onDark : onLight;
  if (engine::Text* key = keyLabel.get()) {
    key->color = dark ? keyOnDark : keyOnLight;
    bool marked = image->sprite.name.rfind(markedLooks, 0) == 0;
    // Equal values mean the hint is in the wrong state, so `SetActive` is called only on a change.
    if (key->gameObject().activeSelf() == marked) key->gameObject().SetActive(!marked);
  }
}
