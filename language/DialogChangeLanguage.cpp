/*
 * Ties the grid's buttons, the flags and the language list together by index. Enabling collects
 * the active buttons, shows the current flag and gives each button its action. A click stores the
 * new language through Idioma first, and the colours, speech and flag are then refreshed from that
 * stored code.
 */
#include "language/DialogChangeLanguage.h"

#include <algorithm>

#include "language/Idioma.h"
#include "language/TextToSpeechOrvel.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "toolkit/ColorUtil.h"
#include "toolkit/Logs.h"

using engine::GameObject;

DialogChangeLanguage::DialogChangeLanguage()
    : idiomes{
          {"es", "Español"},  {"en", "English"},  {"fr", "Français"},      {"it", "Italiano"}, {"de", "Deutsch"},
          // The Russian name begins with the Latin capital P.
          {"pt", "Portugues"}, {"ru", "P\u0443\u0441\u0441\u043a\u0438\u0439"}, {"hu", "Magyar"},
          {"ca", "Català"},   {"ro", "Românesc"}, {"pl", "Polski"},         {"nl", "Nederlands"},
          {"th", "ไทย"},      {"no", "Norsk"},
      } {}

void DialogChangeLanguage::OnEnable() {
  // Enabling can happen repeatedly, so the list is rebuilt instead of extended.
  buttons.clear();
  if (GameObject* grid = gridLayout.get()) {
    for (engine::Button* button : grid->GetComponentsInChildren<engine::Button>(false)) buttons.emplace_back(button);
  }
  setFlag();
  // The listeners hold a Ref and test it before use, because a button can outlive this component.
  engine::Ref<DialogChangeLanguage> self(this);
  if (ButtonLanguage) wire(*ButtonLanguage, [self] {
      if (self) self->showDialog();
    });
  // Stops at the shorter list: a button beyond the fourteenth gets no action, and a language
  // without a button cannot be chosen here.
  for (std::size_t j = 0; j < buttons.size() && j < idiomes.size(); ++j) {
    // The code is copied into the listener, so the action does not depend on the list afterwards.
    wire(*buttons[j], [self, code = idiomes[j].idiomaID] {
      if (self) self->setButtonAction(code);
    });
  }
}

void DialogChangeLanguage::wire(engine::Button& button, std::function<void()> action) {
  // Listeners are not removed on disable, so a button wired earlier must be skipped here.
  if (std::find(wired_.begin(), wired_.end(), engine::Ref<engine::Button>(&button)) != wired_.end()) return;
  wired_.emplace_back(&button);
  button.onClick.AddListener(std::move(action));
}

void DialogChangeLanguage::showDialog() {
  GameObject* grid = gridLayout.get();
  GameObject* panel = grid ? grid->parent() : nullptr;
  if (GameObject* body = panel ? panel->parent() : nullptr) body->SetActive(true);
  setButtonsColor();
}

void DialogChangeLanguage::setFlag() {
  const std::string current = Idioma::getIdioma();
  for (std::size_t i = 0; i < idiomes.size(); ++i) {
    if (idiomes[i].idiomaID != current) continue;
    if (textIdioma) textIdioma->text = idiomes[i].idiomaText;
    // A language without a flag still shows its name and keeps the previous image.
    if (ButtonLanguage && i < banderas.size()) {
      if (auto* image = ButtonLanguage->image()) image->sprite = banderas[i];
    }
    return;
  }
}

void DialogChangeLanguage::setButtonAction(const std::string& code) {
  // Must come first, since the calls below read the stored code; the colours and flag would
  // otherwise show the old language.
  Idioma::changeLanguageStatic(code);
  setButtonsColor();
  TextToSpeechOrvel::inicializeSpeaker();
  Logs::info("changeIdioma() " + Idioma::getIdioma());
  setFlag();
}

void DialogChangeLanguage::setButtonsColor() {
  for (std::size_t i = 0; i < buttons.size() && i < idiomes.size(); ++i) {
    if (buttons[i]) setButtonColor(*buttons[i], idiomes[i].idiomaID);
  }
}

void DialogChangeLanguage::setButtonColor(engine::Button& b, const std::string& code) {
  ColorUtil::setColorToButton(code == Idioma::getIdioma() ? colorActualLanguage : engine::Color::white(), b);
}
