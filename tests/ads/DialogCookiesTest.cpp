/*
 * Checks the privacy notice in the shipped scenes: which text each interface language gets, its
 * confirm button, and the same text inside the consent form. The language is changed before a
 * dialog opens, and the test then reads the text on screen and compares it with `privacyText` or
 * the translation table.
 */
#include "ads/DialogCookies.h"

#include <gtest/gtest.h>

#include "language/Idioma.h"
#include "platform/sdk/StandInAnswers.h"
#include "platform/ui/Text.h"
#include "tests/support/MainSceneTest.h"

using namespace engine;

namespace {

// A full copy of the English notice, so a change to the wording in the dialog has to be repeated
// here.
const std::string kEnglish =
    "We use device identifiers to personalise content and ads, to provide social media features and to analyse our "
    "traffic. We also share such identifiers and other information from your device with our social media, "
    "advertising and analytics partners.";

class DialogCookiesTest : public MainSceneTest {
 protected:
  static constexpr const char* kNotice = "Canvas/Dialogs/DialogCookies/Body";
  /// Opens the notice from the about dialog.
  void openNotice() {
    object("Canvas/Dialogs/DialogAbout/Body").SetActive(true);
    frames(1);
    click("ButtonPrivacy");
  }
  std::string noticeText() { return text(std::string(kNotice) + "/ImageBackground/ScrollView/ScrollRect/Content/TextCookies"); }
};

TEST_F(DialogCookiesTest, TheNoticeIsWrittenInTheInterfaceLanguageWithEnglishForTheOthers) {
  startGame();
  struct Case {
    const char* language;
    const char* opening;
  };
  // Spanish and French have their own text; German and Thai stand for the languages that fall back
  // to English.
  const Case cases[] = {{"es", "En este sitio se usan identificadores de dispositivo"},
                        {"fr", "Les identifiants nous permettent de personnaliser"},
                        {"de", "We use device identifiers"},
                        {"en", "We use device identifiers"},
                        {"th", "We use device identifiers"}};
  for (const auto& c : cases) {
    Idioma::changeLanguageStatic(c.language);
    openNotice();
    ASSERT_TRUE(active(kNotice)) << c.language;
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the text begins with the expected opening.
    EXPECT_EQ(noticeText().rfind(c.opening, 0), 0u) << c.language << ": " << noticeText();
    click(std::string(kNotice) + "/ImageBackground/ButtonOK");
    EXPECT_FALSE(active(kNotice)) << "the confirm button hides the notice";
  }
  EXPECT_EQ(DialogCookies::privacyText("de"), kEnglish);
  // An empty language code also falls back to English.
  EXPECT_EQ(DialogCookies::privacyText(""), kEnglish);
}

TEST_F(DialogCookiesTest, TheConfirmButtonShowsTheTranslationOfOk) {
  startGame();
  Idioma::changeLanguageStatic("th");
  openNotice();
  EXPECT_EQ(text(std::string(kNotice) + "/ImageBackground/ButtonOK"), Idioma::getText("OK"));
  // Backs up the check above: if Thai had no entry of its own, an untranslated "OK" on the button
  // would match too.
  EXPECT_NE(Idioma::getText("OK"), "OK") << "Thai has its own word";
}

TEST_F(DialogCookiesTest, TheConsentFormSpeaksTheCurrentLanguage) {
  // Has to be set before the game starts, since the consent flow runs with the first scene.
  StandInAnswers::set("consent.required", "yes");
  startGame();
  // The language changes after the start but before the delayed form appears, so the form has to
  // take its texts when it opens.
  Idioma::changeLanguageStatic("es");
  play(0.6);  // the stand-in's latency
  ASSERT_TRUE(active("ConsentForm"));
  EXPECT_EQ(text("ButtonConsentAccept"), Idioma::getText("consent_accept"));
  EXPECT_EQ(text("ButtonConsentDecline"), Idioma::getText("consent_decline"));
  EXPECT_EQ(text("ConsentForm/Dialogs/ConsentDialog/Body/ImageBackground/ScrollView/ScrollRect/Content/TextPrivacy"),
            DialogCookies::privacyText("es"));
}

}  // namespace
