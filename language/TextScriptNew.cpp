/*
 * Builds one label text from a list of tags each time the component is enabled, sharing the label
 * search and the empty-tag warning with TextScript.
 */
#include "language/TextScriptNew.h"

#include "language/Idioma.h"
#include "language/TextScript.h"
#include "platform/ui/Text.h"
#include "toolkit/Utf8.h"

void TextScriptNew::setLenguage() {
  if (tagsName.empty()) {
    TextScript::warnEmptyTag(gameObject());
    return;
  }
  engine::Text* label = TextScript::findLabel(gameObject());
  if (!label) return;
  std::string joined;
  for (const std::string& tag : tagsName) {
    if (!tag.empty()) joined += mayusculas ? Idioma::getTextUp(tag) : Idioma::getText(tag);
    // The space is added after an empty tag too, so an empty tag between two others leaves two
    // spaces; trim removes those at the ends.
    joined += ' ';
  }
  label->text = Utf8::trim(joined);
}

void TextScriptNew::OnEnable() { setLenguage(); }
