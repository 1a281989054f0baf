/*
 * Puts the translation of a tag into a text label when the component is enabled or when code gives
 * it a new tag. Both routes end in setLenguage, which looks the label up afresh on each call, so
 * no label pointer is kept in between.
 */
#include "language/TextScript.h"

#include "language/Idioma.h"
#include "platform/base/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

namespace {

// Searches a child's whole subtree before its next sibling. An inactive child is skipped together
// with everything under it, even if a label in there is active itself.
engine::Text* firstActiveLabelBelow(const engine::GameObject& object) {
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    const engine::GameObject& child = object.child(i);
    if (!child.activeSelf()) continue;
    if (auto* label = child.GetComponent<engine::Text>()) return label;
    if (auto* label = firstActiveLabelBelow(child)) return label;
  }
  return nullptr;
}

}  // namespace

engine::Text* TextScript::findLabel(const engine::GameObject& object) {
  if (auto* own = object.GetComponent<engine::Text>()) return own;
  return firstActiveLabelBelow(object);
}

bool TextScript::setTag(engine::GameObject& object, const std::string& tag) {
  // With true the search takes in inactive objects as well; such a script only stores the tag here
  // and writes its text later, from OnEnable.
  auto* script = object.GetComponentInChildren<TextScript>(true);
  if (!script) return false;
  script->tagName = tag;
  if (script->isActiveAndEnabled()) script->setLenguage();
  return true;
}

void TextScript::warnEmptyTag(const engine::GameObject& object) {
  engine::Debug::LogWarning("idioma tagName == \"\" " + object.name());
}

void TextScript::setLenguage() {
  if (tagName.empty()) {
    warnEmptyTag(gameObject());
    return;
  }
  engine::Text* label = findLabel(gameObject());
  if (!label) return;
  label->text = mayusculas ? Idioma::getTextUp(tagName) : Idioma::getText(tagName);
}

void TextScript::OnEnable() { setLenguage(); }
