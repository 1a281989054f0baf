/*
 * Instantiates a template by name and attaches the copy to the parent; a null result is passed
 * through.
 */
#include "toolkit/TemplateCopy.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"

engine::GameObject* TemplateCopy::create(const std::string& templateName, engine::GameObject& parent) {
  engine::GameObject* copy = engine::Templates::Instantiate(templateName);
  if (copy) copy->SetParent(&parent, true);
  return copy;
}
