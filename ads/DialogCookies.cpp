/*
 * Fills and closes the privacy dialog. Awake finds the label and the button by their paths below
 * this object and wires the button to hide the dialog. OnEnable then writes the text for the
 * current language each time the dialog is enabled, so a changed language appears at the next
 * opening. A child that is not found is tolerated, and the steps that need it are skipped.
 */
#include "ads/DialogCookies.h"

#include "language/Idioma.h"
#include "language/TextScript.h"
#include "platform/engine/GameObject.h"

using engine::GameObject;

void DialogCookies::Awake() {
  if (GameObject* label = gameObject().FindChild("ImageBackground/ScrollView/ScrollRect/Content/TextCookies")) {
    textCookies = label->GetComponent<engine::Text>();
  }
  if (GameObject* button = gameObject().FindChild("ImageBackground/ButtonOK")) {
    buttonOK = button->GetComponent<engine::Button>();
  }
  if (!buttonOK) return;
  if (auto* caption = buttonOK->gameObject().GetComponentInChildren<TextScript>(true)) {
    caption->tagName = "OK";
    caption->setLenguage();
  }
  // The listener keeps a Ref and tests it before use, so a click does nothing once the dialog
  // object has gone.
  engine::Ref<GameObject> dialog(&gameObject());
  buttonOK->onClick.AddListener([dialog] {
    if (dialog) dialog->SetActive(false);
  });
}

void DialogCookies::OnEnable() {
  if (textCookies) textCookies->text = privacyText(Idioma::getIdioma());
}

// A further language needs its own branch ahead of the last return; without one it falls through
// to the English text.
std::string DialogCookies::privacyText(const std::string& idioma) {
  if (idioma == Idioma::SPANISH) {
    return "En este sitio se usan identificadores de dispositivo para personalizar el contenido y los anuncios, con "
           "el fin de ofrecer funciones de medios sociales y para analizar el tráfico. Además, compartimos estos "
           "identificadores y otra información sobre su dispositivo con nuestros partners de medios sociales, de "
           "publicidad y de análisis web.";
  }
  if (idioma == Idioma::FRENCH) {
    return "Les identifiants nous permettent de personnaliser le contenu et les annonces, d'offrir des "
           "fonctionnalités relatives aux médias sociaux et d'analyser notre trafic. Nous partageons également ces "
           "identifiants, ainsi que d'autres informations sur votre appareil avec nos partenaires de médias "
           "sociaux, de publicité et d'analyse.";
  }
  return "We use device identifiers to personalise content and ads, to provide social media features and to "
         "analyse our traffic. We also share such identifiers and other information from your device with our "
         "social media, advertising and analytics partners.";
}
