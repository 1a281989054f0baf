/*
 * Drives the main menu through clicks and simulated time, then reads the scene back: the panel's
 * position, the active dialogs, the label texts and the actions recorded in the Outbox. Tests
 * start the game themselves, because some need the language or the screen size set first. The
 * menu's state carries over from one step to the next, so each step must let the panel finish
 * gliding before the next one begins.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameControl.h"
#include "language/Idioma.h"
#include "platform/base/Outbox.h"
#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/MainSceneTest.h"
#include "toolkit/ButtonDropdown.h"
#include "toolkit/DialogDefault.h"
#include "toolkit/DialogDefaultColors.h"

using namespace engine;

namespace {

const char* const kDialogs[] = {"DialogAbout", "DialogChangeLanguage", "DialogCookies"};

/// The main menu's drop-down menu and dialogs, played as the driver plays them.
class MainMenuTest : public MainSceneTest {
 protected:
  // The local y tells the menu's state: 55 is closed, -725 is open, and values between them mean
  // it is still gliding.
  float panelY() { return object("PanelDropdown").transform().localPosition.y; }
  GameObject& body(const std::string& dialog) { return *object(dialog).FindChild("Body"); }
  // Searching backwards from position 0 can match only at the start, so this keeps the actions
  // whose names begin with "Util." and ignores other Outbox entries.
  std::vector<std::string> actions() {
    std::vector<std::string> found;
    for (const auto& entry : Outbox::entries()) {
      if (entry.action.rfind("Util.", 0) == 0) found.push_back(entry.action);
    }
    return found;
  }
  // Expects a closed, resting menu. A failed ASSERT leaves only this helper, not the test that
  // called it.
  void openMenu() {
    ASSERT_EQ(panelY(), 55) << "closed";
    click("ButtonMenu");
    play(0.6);
    ASSERT_EQ(panelY(), -725) << "open";
  }
};

TEST_F(MainMenuTest, TheMenuGlidesOpenAndClosed) {
  startGame();
  EXPECT_EQ(panelY(), 55);
  click("ButtonMenu");
  play(0.1);
  const float midway = panelY();
  EXPECT_LT(midway, 55);
  EXPECT_GT(midway, -725) << "gliding, not jumping";
  play(0.5);
  EXPECT_EQ(panelY(), -725);
  click("ButtonMenu");
  play(0.6);
  EXPECT_EQ(panelY(), 55);
}

TEST_F(MainMenuTest, EveryMenuButtonClosesTheMenuAndActs) {
  startGame();
  for (const char* button : {"ButtonShare", "ButtonRate", "ButtonSendMail", "ButtonMyAPPs"}) {
    SCOPED_TRACE(button);
    openMenu();
    // Cleared after the menu has opened, so the single action counted below belongs to this
    // button.
    Outbox::clear();
    click(std::string("Canvas/Frame/CanvasMainMenu/PanelDropdown/VerticalLayout/") + button);
    play(0.6);
    EXPECT_EQ(panelY(), 55);
    EXPECT_EQ(actions().size(), 1u);
  }
  openMenu();
  click("ButtonAbout");
  EXPECT_TRUE(body("DialogAbout").activeInHierarchy());
  EXPECT_EQ(text("TextAppName"), Application::productName());
  EXPECT_EQ(text("TextVersion"), Application::version());
  EXPECT_EQ(text("TextDeveloped"), Application::companyName());
  EXPECT_EQ(sprite("ImageAppLogo"), "ic_launcher");
  click("Canvas/Dialogs/DialogAbout/Body/ImageBackground/ButtonOK");
  EXPECT_FALSE(body("DialogAbout").activeInHierarchy());

  // The click on ButtonAbout sent the menu gliding shut; openMenu() would fail its "closed" check
  // if the glide were not over.
  play(0.6);
  openMenu();
  click("ButtonLanguage");
  EXPECT_TRUE(body("DialogChangeLanguage").activeInHierarchy());
  click("ButtonClose");
  EXPECT_FALSE(body("DialogChangeLanguage").activeInHierarchy());
}

TEST_F(MainMenuTest, TheMenuLabelsAreTranslated) {
  // Saved before the start, so the labels are judged as the game first sets them up, not after a
  // change of language.
  Idioma::saveIdioma("de");
  startGame();
  const std::pair<const char*, const char*> labels[] = {{"ButtonShare", "share"},       {"ButtonRate", "rate_now"},
                                                        {"ButtonSendMail", "send_bug"}, {"ButtonMyAPPs", "my_apps"},
                                                        {"ButtonAbout", "about"},       {"ButtonLanguage", "choose_language"}};
  for (auto [button, tag] : labels) EXPECT_EQ(text(button), Idioma::getText(tag)) << button;
  EXPECT_EQ(text("Canvas/Dialogs/DialogAbout/Body/ImageBackground/ButtonOK"), Idioma::getText("OK"));
}

TEST_F(MainMenuTest, ShowingTheMenuAgainRestoresNormalSpeed) {
  startGame();
  flow().setActiveCanvas(GameControl::CANVAS_SELECT_LEVEL);
  frames(1);
  // A frozen clock is the state to recover from; the scale must be back at 1 one frame after the
  // menu is shown.
  Time::setTimeScale(0);
  flow().setActiveCanvas(GameControl::CANVAS_MAINMENU);
  frames(1);
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(MainMenuTest, TheDialogsShareOneFrameAndOneColourSet) {
  startGame();
  GameObject& holder = object("Canvas/Dialogs");
  auto* colors = holder.GetComponent<DialogDefaultColors>();
  ASSERT_NE(colors, nullptr);
  for (const char* name : kDialogs) {
    SCOPED_TRACE(name);
    GameObject& shown = body(name);
    ASSERT_NE(shown.GetComponent<DialogDefault>(), nullptr);
    ASSERT_NE(shown.FindChild("ImageBackground"), nullptr);
    ASSERT_NE(shown.FindChild("ImageBackground/Buttons"), nullptr);
    // The frame after activation gives the dialog time to take its colours. It is hidden again so
    // that the next one is examined alone.
    shown.SetActive(true);
    frames(1);
    // Compares addresses: the dialogs must use the very same colour set, not an equal copy.
    EXPECT_EQ(shown.GetComponent<DialogDefault>()->dialogsColors.get(), colors);
    EXPECT_EQ(shown.GetComponent<Image>()->color, colors->colorBackgroundTransparent);
    EXPECT_EQ(shown.FindChild("ImageBackground")->GetComponent<Image>()->color, colors->colorBackground);
    shown.SetActive(false);
  }
  ASSERT_NE(body("DialogCookies").FindChild("ImageBackground/ScrollView/ScrollRect/Content/TextCookies"), nullptr);
  ASSERT_NE(body("DialogCookies").FindChild("ImageBackground/ButtonOK"), nullptr);
  GameObject& grid = *body("DialogChangeLanguage").FindChild("ImageBackground/GridLayout");
  // The count must hold before the loop, which indexes children 0 to 13 and also fixes their
  // order.
  ASSERT_EQ(grid.childCount(), 14u);
  for (std::size_t i = 0; i < 14; ++i) EXPECT_EQ(grid.child(i).name(), "ButtonLanguage" + std::to_string(i));
}

TEST_F(MainMenuTest, ALandscapeScreenKeepsThePortraitPictureBetweenBars) {
  Screen::setSize(1920, 1080);
  startGame();
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  // The camera's rect is in fractions of the screen, hence the multiplication. At full height,
  // 1080 pixels, the picture must be 607.5 pixels wide, a fraction of about 0.316 of 1920.
  EXPECT_NEAR(camera->rect.width * 1920 / (camera->rect.height * 1080), 9.0f / 16.0f, 1e-3f);
  EXPECT_NE(GameObject::Find("BackgroundCam"), nullptr);
  // A dialog opened in landscape is halved.
  body("DialogAbout").SetActive(true);
  EXPECT_EQ(body("DialogAbout").FindChild("ImageBackground")->transform().localScale, (Vector3{0.5f, 0.5f, 0.5f}));
}

}  // namespace
