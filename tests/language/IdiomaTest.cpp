#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "language/Idioma.h"
#include "language/TextScript.h"
#include "language/TextScriptNew.h"
#include "platform/device/Application.h"
#include "platform/device/KeyValueStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/language/LanguageFixture.h"

using namespace engine;

namespace {

using IdiomaTest = LanguageFixture;

TEST_F(IdiomaTest, StoredLanguageDefaultsToEnglishUntilSaved) {
  EXPECT_FALSE(Idioma::isSavedIdioma());
  EXPECT_EQ(Idioma::getIdioma(), "en");
  Idioma::saveIdioma("hu");
  EXPECT_TRUE(Idioma::isSavedIdioma());
  EXPECT_EQ(KeyValueStore::GetString("IDIOMA"), "hu");
}

TEST_F(IdiomaTest, FirstStartTakesTheDeviceLanguageWithSpanishAsFallback) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ca", "ca"}, {"en", "en"}, {"fr", "fr"}, {"de", "de"}, {"hu", "hu"}, {"it", "it"},
      {"pt", "pt"}, {"ro", "ro"}, {"ru", "ru"}, {"es", "es"}, {"nl", "es"}, {"pl", "es"},
      {"th", "es"}, {"no", "es"}, {"nb", "es"}, {"ja", "es"}, {"pt_BR", "pt"}};
  for (const auto& [device, expected] : cases) {
    auto config = Application::config();
    config.language = device;
    Application::configure(config);
    KeyValueStore::DeleteKey(Idioma::IDIOMA);
    Idioma::saveIdioma();
    EXPECT_TRUE(Idioma::isSavedIdioma()) << device;
    EXPECT_EQ(Idioma::getIdioma(), expected) << "device language " << device;
  }
}

TEST_F(IdiomaTest, AnUndeterminedDeviceLanguageStartsInSpanish) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "es"},          {nullptr, nullptr, "C", "es"},
      {nullptr, nullptr, "POSIX", "es"},          {nullptr, nullptr, "C.UTF-8", "es"},
      {nullptr, nullptr, "fr_FR.UTF-8", "fr"},    {"C", nullptr, "fr_FR.UTF-8", "es"},
      {nullptr, "de_DE.UTF-8", "fr_FR", "de"},    {"", "", "ru_RU.UTF-8", "ru"},
      {nullptr, nullptr, "en_GB.UTF-8", "en"},
  };
  auto config = Application::config();
  config.language.clear();
  Application::configure(config);
  auto set = [](const char* name, const char* value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  };
  for (const Case& c : cases) {
    set("LC_ALL", c.lcAll);
    set("LC_MESSAGES", c.lcMessages);
    set("LANG", c.lang);
    KeyValueStore::DeleteKey(Idioma::IDIOMA);
    Idioma::saveIdioma();
    EXPECT_EQ(Idioma::getIdioma(), c.expected) << "LC_ALL=" << (c.lcAll ? c.lcAll : "(unset)")
                                               << " LC_MESSAGES=" << (c.lcMessages ? c.lcMessages : "(unset)")
                                               << " LANG=" << (c.lang ? c.lang : "(unset)");
  }
}

TEST_F(IdiomaTest, ColumnIsFoundWithoutRegardToCase) {
  struct Case {
    std::string header, idioma;
    int column;
  };
  const std::vector<Case> cases = {
      {"tag\ten\tfr\tca", "fr", 2}, {"tag\tEN\tFR", "fr", 2},  {"tag\ten\tfr", "CA", 1},
      {"fr\ten\tfr", "fr", 2},      {"tag\tde\tfr\tfr", "fr", 2}, {"tag", "en", 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(Idioma::getPosicioIdioma(c.header, c.idioma), c.column) << c.header << " / " << c.idioma;
  }
}

TEST_F(IdiomaTest, ReadsTheColumnOfTheStoredLanguage) {
  writeResource("tag\tEN\tFr\tCA\nhello\tHello\tBonjour\tHola\n");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"fr", "Bonjour"}, {"ca", "Hola"}, {"en", "Hello"}, {"xx", "Hello"}};
  for (const auto& [code, expected] : cases) {
    Idioma::saveIdioma(code);
    EXPECT_EQ(Idioma::getText("hello"), expected) << code;
  }
}

TEST_F(IdiomaTest, BlankCellShowsTheTagAndCellsAreTakenAsWritten) {
  writeResource(
      "tag\ten\nempty\t\nspaces\t   \nnbsp\t\xC2\xA0\t\npadded\t  Hi there  \n  trimmed tag \tTrimmed\n");
  EXPECT_EQ(Idioma::getText("empty"), "empty");
  EXPECT_EQ(Idioma::getText("spaces"), "spaces");
  EXPECT_EQ(Idioma::getText("nbsp"), "nbsp");
  EXPECT_EQ(Idioma::getTextUp("empty"), "EMPTY");
  EXPECT_EQ(Idioma::getText("padded"), "  Hi there  ");
  EXPECT_EQ(Idioma::getText("trimmed tag"), "Trimmed");
}

TEST_F(IdiomaTest, BreakMarkupBecomesALineBreak) {
  writeResource("tag\ten\ntwo\tFirst.<br>Second.<br>\n");
  EXPECT_EQ(Idioma::getText("two"), "First.\nSecond.\n");
  EXPECT_EQ(Idioma::getTextUp("two"), "FIRST.\nSECOND.\n");
  EXPECT_EQ(Idioma::getText("no<br>text<br>"), "no\ntext\n");
  EXPECT_EQ(Idioma::getTextUp("no<br>text"), "NO\nTEXT");
}

TEST_F(IdiomaTest, LookupsAreCaseSensitive) {
  writeResource("tag\ten\nOK\tOkay\n");
  EXPECT_EQ(Idioma::getText("OK"), "Okay");
  EXPECT_EQ(Idioma::getText("ok"), "ok");
  EXPECT_EQ(Idioma::getText("Ok"), "Ok");
}

TEST_F(IdiomaTest, LanguageChangeKeepsTextsTheNewColumnLacks) {
  writeResource("tag\ten\tfr\nhello\tHello\tBonjour\nbye\tBye\n");
  Idioma::saveIdioma("en");
  EXPECT_EQ(Idioma::getText("bye"), "Bye");
  Idioma::saveIdioma("fr");
  EXPECT_EQ(Idioma::getText("hello"), "Bonjour");
  EXPECT_EQ(Idioma::getText("bye"), "Bye") << "the short line keeps the English text";

  Idioma::translations.clear();  // as at a fresh start in French
  EXPECT_EQ(Idioma::getText("bye"), "bye");
}

TEST_F(IdiomaTest, LinesEndAtAnyBreakShortLinesAreSkippedLaterLinesWin) {
  writeResource(
      "tag\ten\tfr\r\nhello\tHello\tBonjour\rshort\tOnly\r\n\ndup\tFirst\tPremier\ndup\tSecond\tDeuxi\xC3\xA8me\n"
      "last\tLast\tDernier");
  Idioma::saveIdioma("fr");
  EXPECT_EQ(Idioma::getText("hello"), "Bonjour");
  EXPECT_EQ(Idioma::getText("short"), "short");
  EXPECT_EQ(Idioma::getText("dup"), "Deuxi\xC3\xA8me");
  EXPECT_EQ(Idioma::getText("last"), "Dernier");
  EXPECT_EQ(Idioma::translations.count("short"), 0u);
}

TEST_F(IdiomaTest, InvalidUtf8BecomesReplacementCharacters) {
  writeResource("tag\ten\nbad\tcaf\xE9 au lait\ncut\tend \xE2\x82\nafter\tStill here\n");
  EXPECT_EQ(Idioma::getText("bad"), "caf\xEF\xBF\xBD au lait");
  EXPECT_EQ(Idioma::getText("cut"), "end \xEF\xBF\xBD");
  EXPECT_EQ(Idioma::getText("after"), "Still here");
  EXPECT_EQ(Idioma::getTextUp("bad"), "CAF\xEF\xBF\xBD AU LAIT");
}

TEST_F(IdiomaTest, UpperCaseCoversAccentedLatinAndCyrillic) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"àéíòóúçñü", "ÀÉÍÒÓÚÇÑÜ"},
      {"őű ăâîșțş łśźżąęćń øæå", "ŐŰ ĂÂÎȘȚŞ ŁŚŹŻĄĘĆŃ ØÆÅ"},
      {"привет, ёжик! їі", "ПРИВЕТ, ЁЖИК! ЇІ"},
      {"สวัสดี 10 bombs", "สวัสดี 10 BOMBS"}};
  std::string resource = "tag\ten\n";
  for (std::size_t i = 0; i < cases.size(); ++i) resource += "t" + std::to_string(i) + "\t" + cases[i].first + "\n";
  writeResource(resource);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(Idioma::getTextUp("t" + std::to_string(i)), cases[i].second) << cases[i].first;
  }
  EXPECT_EQ(Idioma::getTextUp("kés"), "KÉS") << "an untranslated tag in capitals too";
}

TEST_F(IdiomaTest, MissingResourceReturnsTagsAndIsReadOnceItExists) {
  EXPECT_EQ(Idioma::getText("hello"), "hello");
  EXPECT_EQ(Idioma::getText("a<br>b"), "a\nb");
  Idioma::saveIdioma("fr");
  EXPECT_TRUE(Idioma::translations.empty());
  writeResource("tag\ten\tfr\nhello\tHello\tBonjour\n");
  EXPECT_EQ(Idioma::getText("hello"), "Bonjour") << "an empty table is read again at a lookup";
}

/// A scene with every kind of label a language change must (or must not) touch.
class LanguageChangeTest : public LanguageFixture {
 protected:
  void SetUp() override {
    LanguageFixture::SetUp();
    writeResource("tag\ten\tfr\nhello\tHello\tBonjour\n");
    Idioma::saveIdioma("en");
    SceneManager::registerScene("Labels", [](Scene& scene) {
      GameObject& root = scene.createRoot("Canvas");
      root.AddComponent<Idioma>();
      auto tagged = [](GameObject& object) -> GameObject& {
        object.AddComponent<TextScript>().tagName = "hello";
        return object;
      };
      tagged(root.addChild("Title")).AddComponent<Text>();
      tagged(root.addChild("Hidden", false)).AddComponent<Text>();
      GameObject& button = root.addChild("Button");
      button.AddComponent<Button>();
      tagged(button);
      button.addChild("Label").AddComponent<Text>();
      GameObject& group = tagged(root.addChild("Group"));
      group.addChild("Label").AddComponent<Text>();
      GameObject& joined = root.addChild("Joined");
      joined.AddComponent<Text>();
      joined.AddComponent<TextScriptNew>().tagsName = {"hello"};
      root.addChild("Composed").AddComponent<Text>().text = Idioma::getText("hello");
    });
    Engine::start("Labels");
    Engine::frame(1.0 / 60);
  }

  static std::string text(const std::string& path) {
    return GameObject::Find("Canvas")->FindChild(path)->GetComponent<Text>()->text;
  }
};

TEST_F(LanguageChangeTest, FirstStartLanguageReachesLabelsAlreadyShown) {
  ASSERT_EQ(text("Title"), "Hello") << "shown at load, before a language was stored";
  auto config = Application::config();
  config.language = "fr";
  Application::configure(config);
  KeyValueStore::DeleteKey(Idioma::IDIOMA);
  Idioma::saveIdioma();
  EXPECT_EQ(Idioma::getIdioma(), "fr");
  EXPECT_EQ(text("Title"), "Bonjour");
  EXPECT_EQ(text("Button/Label"), "Bonjour");
}

TEST_F(LanguageChangeTest, RefreshesActiveTextScriptLabelsAndButtonsOnly) {
  ASSERT_EQ(text("Title"), "Hello");
  GameObject::Find("Canvas")->GetComponent<Idioma>()->changeLanguage("fr");
  EXPECT_EQ(Idioma::getIdioma(), "fr");
  EXPECT_EQ(text("Title"), "Bonjour");
  EXPECT_EQ(text("Button/Label"), "Bonjour") << "a button's TextScript sets its child label";
  EXPECT_EQ(text("Hidden"), "") << "inactive labels wait until shown";
  EXPECT_EQ(text("Group/Label"), "Hello") << "neither a label nor a button on the TextScript's object";
  EXPECT_EQ(text("Joined"), "Hello") << "TextScriptNew follows when next shown";
  EXPECT_EQ(text("Composed"), "Hello");

  GameObject* canvas = GameObject::Find("Canvas");
  canvas->FindChild("Hidden")->SetActive(true);
  canvas->FindChild("Joined")->SetActive(false);
  canvas->FindChild("Joined")->SetActive(true);
  EXPECT_EQ(text("Hidden"), "Bonjour");
  EXPECT_EQ(text("Joined"), "Bonjour");
}

TEST_F(IdiomaTest, ComponentReadsTheTableBeforeItsFirstFrame) {
  writeResource("tag\ten\tfr\nhello\tHello\tBonjour\n");
  KeyValueStore::SetString(Idioma::IDIOMA, "fr");
  SceneManager::registerScene("Language", [](Scene& scene) { scene.createRoot("Language").AddComponent<Idioma>(); });
  Engine::start("Language");
  EXPECT_TRUE(Idioma::translations.empty());
  Engine::frame(1.0 / 60);
  ASSERT_EQ(Idioma::translations.count("hello"), 1u);
  EXPECT_EQ(Idioma::translations.at("hello"), "Bonjour");
}

}  // namespace
