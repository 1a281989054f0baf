#include "scenes/AdsAndConsent.h"

#include "ads/AdmobSmall.h"
#include "ads/AttPermissionRequest.h"
#include "ads/DialogCookies.h"
#include "ads/FullBanner.h"
#include "ads/UmpManager2.h"
#include "core/App.h"
#include "language/Idioma.h"
#include "platform/device/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/sdk/DesktopConsentSdk.h"
#include "platform/ui/ScrollRect.h"
#include "scenes/DialogFrame.h"
#include "scenes/Palette.h"
#include "scenes/SceneKit.h"
#include "toolkit/DialogDefault.h"

using namespace engine;
using scenekit::Place;

namespace adscontent {
namespace {

/// A scroll view "ScrollView" holding "ScrollRect" (the view, which clips) and its
/// "Content" with one label `labelName`, filling `where` on `panel`.
Text& scrolledText(GameObject& panel, const Place& where, const std::string& labelName, int fontSize) {
  GameObject& view = panel.addChild("ScrollView");
  scenekit::place(view, where);
  GameObject& clip = view.addChild("ScrollRect");
  clip.transform().stretch();
  ScrollRect& scroll = clip.AddComponent<ScrollRect>();
  GameObject& content = clip.addChild("Content");
  content.transform().stretch();
  scroll.content = &content;
  Text& text = scenekit::label(content, labelName, Place::fill(), "", fontSize, palette::kTextDark,
                               TextAnchor::UpperLeft);
  text.bestFit = true;
  text.minFontSize = fontSize * 2 / 3;
  return text;
}

Text& title(GameObject& panel, const std::string& tag, float fromTop) {
  Text& text = scenekit::translatedLabel(panel, "TextTitle", Place::at({0.5f, 1}, {0, -fromTop}, {820, 120}), tag, 64,
                                         palette::kTextDark);
  text.bold = true;
  text.bestFit = true;
  text.minFontSize = 44;
  return text;
}

/// The privacy notice's component on the frame the menu's dialogs keep for it, and its
/// opening button "ButtonPrivacy" in the about dialog, under the developer's name.
void privacyNotice(GameObject& canvas) {
  GameObject* body = canvas.FindChild("Dialogs/DialogCookies/Body");
  GameObject* about = canvas.FindChild("Dialogs/DialogAbout/Body/ImageBackground");
  if (!body || !about) return;
  // Beside the frame on the dialog's backdrop, after it, so that the frame is painted before
  // the notice writes its text.
  body->AddComponent<DialogCookies>();
  Ref<GameObject> notice(body);
  scenekit::dialogButton(*about, "ButtonPrivacy", Place::at({0.5f, 1}, {0, -835}, {460, 100}), "privacy")
      .onClick.AddListener([notice] {
        if (notice) notice->SetActive(true);
      });
}

DesktopConsentSdk::FormButtons consentForm(GameObject& form) {
  GameObject& holder = scenekit::dialogHolder(form);
  scenekit::DialogFrame dialog = scenekit::dialogFrame(holder, "ConsentDialog", {960, 1240});
  title(dialog.background, "consent_title", 110);
  Text& question = scenekit::translatedLabel(dialog.background, "TextMessage",
                                             Place::at({0.5f, 1}, {0, -330}, {840, 260}), "consent_message", 42,
                                             palette::kTextDark);
  question.bestFit = true;
  question.minFontSize = 30;
  Text& notice = scrolledText(dialog.background, Place{{0, 0}, {1, 1}, {0, -130}, {-120, -700}, {0.5f, 0.5f}},
                              "TextPrivacy", 36);
  notice.color = palette::kTextSoftDark;
  notice.text = DialogCookies::privacyText(Idioma::getIdioma());
  GameObject& bar = scenekit::buttonBar(dialog.background);
  // Both answers are offered alike: same size, same look.
  Button& decline = scenekit::dialogButton(bar, "ButtonConsentDecline", Place::at({0.5f, 0.5f}, {-215, 0}, {400, 130}),
                                           "consent_decline");
  Button& accept = scenekit::dialogButton(bar, "ButtonConsentAccept", Place::at({0.5f, 0.5f}, {215, 0}, {400, 130}),
                                          "consent_accept");
  dialog.body.SetActive(true);
  return {&accept, &decline};
}

}  // namespace

void addToMainScene(Scene& scene, GameObject& controller, GameObject& canvas) {
  // The shipped game logs and hides banners only when asked to.
  if (App* app = controller.GetComponent<App>()) app->isDebugOrvel = Application::config().debug;
  scene.createRoot("FullBanner").AddComponent<FullBanner>();
  GameObject& ads = scene.createRoot("Ads");
  ads.AddComponent<AdmobSmall>();
  ads.AddComponent<UmpManager2>();
  ads.AddComponent<AttPermissionRequest>();
  privacyNotice(canvas);
}

void addToFinishScene(Scene& scene) { scene.createRoot("Ads").AddComponent<AdmobSmall>(); }

void registerConsentForm() { DesktopConsentSdk::setFormDesign(consentForm); }

}  // namespace adscontent
