/*
 * Checks that texts fit their boxes, using the layout's own verdict instead of pictures. One test
 * runs all the questions and answers of the packs through the round's labels, another guards the
 * room beside the answers, and the per-language test walks through the game's screens. Misfits are
 * gathered in failures_ and reported together at the end, so one run shows the whole extent of a
 * problem. The walk is a single long sequence: each step relies on the screen, dialogs and sign-in
 * state left by the one before.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/CanvasGame.h"
#include "core/GameControl.h"
#include "core/GameControlPrefs.h"
#include "language/Idioma.h"
#include "platform/device/Screen.h"
#include "platform/engine/CanvasSpace.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/TextLayout.h"
#include "platform/sdk/GameServices.h"
#include "platform/sdk/StandInAnswers.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Raycaster.h"
#include "platform/ui/Text.h"
#include "promotion/DialogNotification.h"
#include "questions/QuestionPack.h"
#include "questions/StringUtil.h"
#include "services/Util.h"
#include "tests/support/MainSceneTest.h"

using namespace engine;

namespace {

// Serves as test parameter and as the expected number of packs. The codes also become test names,
// so they must be unique and free of punctuation.
const std::vector<std::string> kLanguages = {"en", "es", "ca", "fr", "de", "it", "pt",
                                             "nl", "hu", "ru", "ro", "pl", "th", "no"};

// Climbs to the root and puts each parent in front, which gives a path such as
// "CanvasGame/ButtonAnswer0/Text" that tells apart labels of the same name.
std::string pathOf(const GameObject& object) {
  std::string path = object.name();
  for (const GameObject* up = object.parent(); up; up = up->parent()) path = up->name() + "/" + path;
  return path;
}

std::string describe(const TextLayout::Result& r) {
  return std::to_string(r.choice.fontPixels) + " px (least " + std::to_string(r.choice.minFontPixels) + ") in " +
         std::to_string(r.choice.boxWidth) + "x" + std::to_string(r.choice.boxHeight) + ": " + r.overflow;
}

// Counts entries, not distinct labels: one label can be noted for many texts or screens. Streamed
// into an expectation, it runs only when that expectation fails.
std::string joined(const std::vector<std::string>& failures) {
  std::ostringstream all;
  all << failures.size() << " labels do not fit:";
  for (const auto& failure : failures) all << "\n  " << failure;
  return all.str();
}

/// The game at the size of a small phone, 540 x 960 (a canvas scale of 0.5).
class TextFitTest : public MainSceneTest {
 protected:
  void SetUp() override {
    MainSceneTest::SetUp();
    Screen::setSize(540, 960);
  }

  /// Lays out every label drawn now and notes those that do not fit.
  void checkShownLabels(const std::string& screen) {
    // Guards against a screen that failed to open: with no label to lay out, the check would
    // otherwise pass.
    int checked = 0;
    for (GameObject* object : Raycaster::drawOrder()) {
      auto* text = object->GetComponent<Text>();
      // Labels that are disabled, empty or fully transparent show nothing, so their fit does not
      // matter.
      if (!text || !text->enabled() || text->text.empty() || text->color.a <= 0) continue;
      ++checked;
      TextLayout::Result r = layout_.layout(*text, object->transform().worldRect(), CanvasSpace::scaleFactor());
      if (!r.fits) {
        failures_.push_back(language_ + ", " + screen + ", " + pathOf(*object) + " \"" + text->text + "\" at " +
                            describe(r));
      }
    }
    EXPECT_GT(checked, 0) << screen << " shows no label";
  }

  TextLayout layout_;
  // Only the per-language test changes this; it does no more than label the failures.
  std::string language_ = "en";
  std::vector<std::string> failures_;
};

TEST_F(TextFitTest, EveryQuestionAndAnswerOfEveryPackFitsTheRoundsBoxes) {
  startGame();
  flow().startGame(GameControlPrefs::MODE_10);
  frames(1);
  ASSERT_TRUE(active("Canvas/Frame/CanvasGame")) << "the round is shown";
  Text* question = object("Canvas/Frame/CanvasGame/PanelQuestion/TextQuestion").GetComponent<Text>();
  ASSERT_NE(question, nullptr);
  std::vector<Text*> answers;
  for (int i = 0; i < 4; ++i) {
    answers.push_back(
        object("Canvas/Frame/CanvasGame/ButtonAnswer" + std::to_string(i) + "/Text").GetComponent<Text>());
    ASSERT_NE(answers.back(), nullptr);
  }
  const float scale = CanvasSpace::scaleFactor();
  ASSERT_FLOAT_EQ(scale, 0.5f);

  // Replaces the label's text and lays it out directly, without playing a frame or drawing, which
  // keeps the many thousands of layouts affordable.
  auto check = [&](Text& label, const std::string& shown, const std::string& where) {
    label.text = shown;
    TextLayout::Result r = layout_.layout(label, label.transform().worldRect(), scale);
    if (!r.fits) failures_.push_back(where + " \"" + shown + "\" at " + describe(r));
  };
  int packs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(KRASP_TEST_ASSETS)) {
    if (entry.path().extension() != ".zip") continue;
    ++packs;
    const std::string code = entry.path().stem().string();
    auto rows = QuestionPack::readRows(entry.path());
    EXPECT_FALSE(rows.empty()) << code;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // Rows come out of the pack enciphered; measuring them as read would judge the wrong text.
      preguntes row = QuestionPack::decipher(rows[i]);
      const std::string where = code + " row " + std::to_string(i + 1);
      check(*question, StringUtil::firtsCapital(row.pregunta), where + " question");
      for (const std::string* answer : {&row.solucio, &row.resposta1, &row.resposta2, &row.resposta3}) {
        // Each answer is tried in all four boxes, so the verdict does not depend on the wire it
        // lands on. With the question that makes 17 layouts a row.
        for (int box = 0; box < 4; ++box) {
          check(*answers[static_cast<std::size_t>(box)], StringUtil::firtsCapital(*answer),
                where + " answer on wire " + std::to_string(box));
        }
      }
    }
  }
  // Compares numbers only; which languages the packs are for is not checked here.
  EXPECT_EQ(packs, static_cast<int>(kLanguages.size())) << "a pack for every language";
  EXPECT_TRUE(failures_.empty()) << joined(failures_);
}

TEST_F(TextFitTest, AnswersKeepClearOfTheKeyDigitAndTheCheckMark) {
  startGame();
  flow().startGame(GameControlPrefs::MODE_10);
  frames(1);
  // The defused look's check mark: its circle spans 793 to 867 of the picture's 900 units.
  constexpr float kMarkFrom = 793.0f / 900, kMarkTo = 867.0f / 900;
  for (int i = 0; i < 4; ++i) {
    const std::string button = "Canvas/Frame/CanvasGame/ButtonAnswer" + std::to_string(i);
    Rect whole = object(button).transform().worldRect();
    Rect answer = object(button + "/Text").transform().worldRect();
    Rect digit = object(button + "/TextKey").transform().worldRect();
    // Only the horizontal span counts, so the mark gets the button's full height. On a button 450
    // pixels wide it runs from 396.5 to 433.5.
    Rect mark{whole.x + whole.width * kMarkFrom, whole.y, whole.width * (kMarkTo - kMarkFrom), whole.height};
    EXPECT_LE(answer.x + answer.width, digit.x) << "wire " << i << ": the answer runs into the key digit";
    EXPECT_LE(answer.x + answer.width, mark.x) << "wire " << i << ": the answer runs into the check mark";
    Text& label = *object(button + "/Text").GetComponent<Text>();
    // Clearing the digit and the mark by narrowing the box is not enough: the box must still hold
    // this text of 26 characters.
    label.text = "Da esquerda para a direita";
    TextLayout::Result r = layout_.layout(label, answer, CanvasSpace::scaleFactor());
    EXPECT_TRUE(r.fits) << "wire " << i << ": " << describe(r);
  }
}

// A class of its own, so that the plain tests of TextFitTest run once and not again for every
// language.
class TextFitPerLanguageTest : public TextFitTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(TextFitPerLanguageTest, EveryLabelOfEveryScreenFits) {
  language_ = GetParam();
  startGame();
  Idioma::changeLanguageStatic(language_);
  frames(1);

  flow().setActiveCanvas(GameControl::CANVAS_MAINMENU);
  frames(1);
  checkShownLabels("main menu");
  click("ButtonMenu");
  play(0.6);
  checkShownLabels("drop-down menu");
  click("ButtonAbout");
  checkShownLabels("about dialog");
  click("ButtonPrivacy");
  checkShownLabels("privacy notice");
  // The privacy notice was opened from the about dialog, so it is closed first. Full paths are
  // needed because both dialogs have a ButtonOK.
  click("Canvas/Dialogs/DialogCookies/Body/ImageBackground/ButtonOK");
  click("Canvas/Dialogs/DialogAbout/Body/ImageBackground/ButtonOK");
  click("ButtonChangeLanguage");
  checkShownLabels("language dialog");
  click("ButtonClose");
  ASSERT_TRUE(active("PanelSignIn")) << "signed in at the first start";
  click("ButtonLeaderBoard");
  ASSERT_TRUE(active("LocalGameServices"));
  checkShownLabels("the list of boards");
  key("escape");

  const std::string dialogs = "Canvas/Frame/CanvasMainMenu/PublisherDialogs";
  // Filled in directly instead of through a fetched notification, so this screen needs no server.
  object(dialogs + "/DialogNotification").GetComponent<DialogNotification>()->create(
      DialogNotification::PUBLICITY_MESSAGE_FIX, "Sudoku Master", "com.orvel.sudokumaster", "1", "", "");
  frames(1);
  checkShownLabels("notification dialog with three buttons");
  // The dialogs are switched by hand, one at a time, so each is measured without the other's
  // labels.
  object(dialogs + "/DialogNotification/Body").SetActive(false);
  object(dialogs + "/DialogRateUs/Body").SetActive(true);
  frames(1);
  checkShownLabels("rate-us dialog");
  object(dialogs + "/DialogRateUs/Body").SetActive(false);

  flow().setActiveCanvas(GameControl::CANVAS_SELECT_LEVEL);
  frames(1);
  checkShownLabels("level selection");

  flow().startGame(GameControlPrefs::MODE_10);
  frames(1);
  ASSERT_FALSE(text("TextQuestion").empty()) << "a question is loaded";
  checkShownLabels("round of ten bombs");
  click("ButtonPause");
  ASSERT_TRUE(active("DialogExit"));
  checkShownLabels("exit dialog");
  click("ButtonExitNo");

  flow().setActiveCanvas(GameControl::CANVAS_MAINMENU);
  frames(1);
  flow().startGameLevel(39);
  frames(1);
  checkShownLabels("round of a level");

  flow().setActiveCanvas(GameControl::CANVAS_MAINMENU);
  frames(1);
  for (const char* tag : {"no_coins2", "question_unavailable", "settings_damaged"}) {
    Util::showToast(&flow(), Idioma::getText(tag), 0.5f);
    frames(1);
    ASSERT_TRUE(active("CanvasToast")) << tag;
    checkShownLabels(std::string("toast ") + tag);
    // Longer than the toast's 0.5 seconds, so the next toast starts on a clear screen.
    play(0.6);
    ASSERT_FALSE(active("CanvasToast")) << tag;
  }

  // The consent form of a fresh installation, in the language of the interface.
  Engine::shutdown();
  // Set while the engine is down, so that the start below already finds it. The language is not
  // chosen again, so the later screens rely on the earlier choice outlasting the restart.
  StandInAnswers::set("consent.required", "yes");
  Engine::start("MainScene");
  play(1);
  ASSERT_TRUE(active("ConsentForm"));
  checkShownLabels("consent form");

  showFinish(GameControlPrefs::MODE_KRASP, 37, 98765, false);
  ASSERT_TRUE(active("NewBest")) << "signed in at the first start, the run is a new best";
  checkShownLabels("finish screen");
  // The local game service's screens speak the interface language too.
  click("ButtonLeaderBoard");
  ASSERT_TRUE(active("LocalGameServices"));
  checkShownLabels("the board's screen");
  // The service's screen has to be closed before the finish screen's next button is clicked.
  key("escape");
  click("ButtonAchievements");
  ASSERT_TRUE(active("LocalGameServices"));
  checkShownLabels("the achievements screen");
  key("escape");
  // In this mode the last argument decides the outcome shown: true brings up TextResument, false
  // TextLevelFailed.
  showFinish(GameControlPrefs::MODE_LEVELS, 37, 98765, true);
  ASSERT_TRUE(active("TextResument"));
  checkShownLabels("finish screen of a completed level");
  showFinish(GameControlPrefs::MODE_LEVELS, 37, 98765, false);
  ASSERT_TRUE(active("TextLevelFailed"));
  checkShownLabels("finish screen of a failed level");

  // A new start shows the sign-in button until its automatic sign-in completes.
  Engine::shutdown();
  // Dropping the current service makes the next start begin without the sign-in made earlier. The
  // button must be checked at once, before more frames are played.
  GameServices::setCurrent(nullptr);
  startGame();
  ASSERT_TRUE(active("ButtonSignIn"));
  checkShownLabels("main menu before the sign-in");

  EXPECT_TRUE(failures_.empty()) << joined(failures_);
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitPerLanguageTest, ::testing::ValuesIn(kLanguages),
                         [](const auto& language) { return language.param; });

}  // namespace
