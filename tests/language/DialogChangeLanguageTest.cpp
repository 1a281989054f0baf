#include "language/DialogChangeLanguage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "language/Idioma.h"
#include "language/TextToSpeechOrvel.h"
#include "platform/base/Outbox.h"
#include "platform/device/Application.h"
#include "platform/device/KeyValueStore.h"
#include "platform/media/SpeechService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "questions/DataBaseAccess.h"
#include "tests/support/MainSceneTest.h"

using namespace engine;

namespace {

constexpr Color kWhite{1, 1, 1, 1};

/// The language dialog of the real main menu.
class DialogChangeLanguageTest : public MainSceneTest {
 protected:
  DialogChangeLanguage& dialog() { return *object("DialogChangeLanguage").GetComponent<DialogChangeLanguage>(); }
  Button& languageButton(int i) {
    return *object("Canvas/Dialogs/DialogChangeLanguage/Body/ImageBackground/GridLayout/ButtonLanguage" +
                   std::to_string(i))
                .GetComponent<Button>();
  }
  bool bodyShown() { return object("DialogChangeLanguage").FindChild("Body")->activeInHierarchy(); }
  void open() {
    click("ButtonChangeLanguage");
    ASSERT_TRUE(bodyShown()) << "the opening button shows the dialog";
  }
  void choose(int i) { click("ButtonLanguage" + std::to_string(i)); }

  /// The questions of a language's source, as the packs are built from them.
  static std::set<std::string> questionsOf(const std::string& code) {
    std::ifstream in(std::string(KRASP_SOURCE_DIR) + "/content/questions/" + code + ".tsv");
    std::set<std::string> questions;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
      std::istringstream cells(line);
      std::string cell;
      for (int i = 0; i < 3 && std::getline(cells, cell, '\t'); ++i) {
      }
      questions.insert(cell);
    }
    return questions;
  }
};

TEST_F(DialogChangeLanguageTest, ListsTheFourteenLanguagesInTheirOrder) {
  DialogChangeLanguage languages;
  const char* const codes[] = {"es", "en", "fr", "it", "de", "pt", "ru", "hu", "ca", "ro", "pl", "nl", "th", "no"};
  ASSERT_EQ(languages.idiomes.size(), 14u);
  for (std::size_t i = 0; i < 14; ++i) EXPECT_EQ(languages.idiomes[i].idiomaID, codes[i]) << i;
  EXPECT_EQ(languages.idiomes[0].idiomaText, "Español");
  EXPECT_EQ(languages.idiomes[5].idiomaText, "Portugues");
  EXPECT_EQ(languages.idiomes[9].idiomaText, "Românesc");
  EXPECT_EQ(languages.idiomes[12].idiomaText, "ไทย");
  const std::string russian = languages.idiomes[6].idiomaText;
  EXPECT_EQ(russian[0], 'P') << "the Russian name begins with the Latin capital P";
  EXPECT_EQ(russian.substr(1), "усский");
}

TEST_F(DialogChangeLanguageTest, ChoosingThaiSwitchesLabelsFlagMarksAndSpeech) {
  TextToSpeechOrvel::saveSound(true);
  startGame();
  EXPECT_EQ(sprite("ButtonChangeLanguage"), "flag_en");
  EXPECT_EQ(text("TextIdioma"), "English");
  open();
  Outbox::clear();
  choose(12);
  EXPECT_EQ(KeyValueStore::GetString(Idioma::IDIOMA, ""), "th");
  EXPECT_EQ(sprite("ButtonChangeLanguage"), "flag_th") << "flag 12";
  EXPECT_EQ(text("TextIdioma"), "ไทย");
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(languageButton(i).colors.normalColor, i == 12 ? dialog().colorActualLanguage : kWhite) << "button " << i;
  }
  EXPECT_TRUE(bodyShown()) << "the dialog stays open";
  // Every label on screen follows at once: the menu behind, the dialog's own.
  EXPECT_EQ(text("ButtonMode10"), Idioma::getText("10_bombs"));
  EXPECT_NE(text("ButtonMode10"), "10 bombs");
  EXPECT_EQ(text("ButtonClose"), Idioma::getText("close"));
  bool spoken = false;
  for (const auto& entry : Outbox::entries()) {
    if (entry.action == SpeechService::kInitAction) {
      spoken = true;
      EXPECT_EQ(entry.args.at(0), TextToSpeechOrvel::getIdioma());
    }
  }
  EXPECT_TRUE(spoken) << "speech is re-initialised for the new language";
}

TEST_F(DialogChangeLanguageTest, TheFirstStartsLanguageReachesTheOpeningButton) {
  // A Catalan device on a fresh data folder: the language is stored in the first frame,
  // after the opening button was filled in with the default language.
  auto config = Application::config();
  config.language = "ca";
  Application::configure(config);
  startGame();
  ASSERT_EQ(KeyValueStore::GetString(Idioma::IDIOMA, ""), "ca");
  EXPECT_EQ(sprite("ButtonChangeLanguage"), "flag_ca");
  EXPECT_EQ(text("TextIdioma"), "Català");
}

TEST_F(DialogChangeLanguageTest, ChoosingTheCurrentLanguageRefreshesAllTheSame) {
  startGame();
  open();
  Text& label = *object("ButtonMode10").GetComponentInChildren<Text>(true);
  label.text = "stale";
  choose(1);  // English, already current
  EXPECT_EQ(label.text, Idioma::getText("10_bombs"));
  EXPECT_EQ(languageButton(1).colors.normalColor, dialog().colorActualLanguage);
}

TEST_F(DialogChangeLanguageTest, AnUnknownStoredCodeLeavesTheSceneFlagAndMarksNothing) {
  KeyValueStore::SetString(Idioma::IDIOMA, "xx");
  startGame();
  EXPECT_EQ(sprite("ButtonChangeLanguage"), "flag_en") << "as the scene set it";
  EXPECT_EQ(text("TextIdioma"), "");
  open();
  for (int i = 0; i < 14; ++i) EXPECT_EQ(languageButton(i).colors.normalColor, kWhite) << "button " << i;
}

TEST_F(DialogChangeLanguageTest, TheNextQuestionComesFromTheNewLanguage) {
  startGame();
  open();
  choose(2);  // Français
  click("ButtonClose");
  EXPECT_FALSE(bodyShown());
  click("ButtonMode10");
  EXPECT_EQ(questionsOf("fr").count(text("TextQuestion")), 1u) << text("TextQuestion");

  flow().setActiveCanvas(GameControl::CANVAS_MAINMENU);
  frames(1);
  open();
  choose(4);  // Deutsch
  click("ButtonClose");
  click("ButtonMode10");
  EXPECT_EQ(questionsOf("de").count(text("TextQuestion")), 1u) << text("TextQuestion");
}

}  // namespace
