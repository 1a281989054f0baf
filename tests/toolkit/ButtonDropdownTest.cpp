/*
 * Tests the drop-down menu panel in its two modes, jumping and gliding, and what its buttons do.
 * start() builds the menu and both dialogs, lets the test configure the component, starts the
 * scene and runs one frame. The tests then toggle the panel with MovePanel() or click a button,
 * and read the result from the panel's height, where 55 is closed and -725 is open, from the
 * Outbox or from the dialogs. Frames last 0.02 s, so the glide tests can count steps exactly.
 */
#include "toolkit/ButtonDropdown.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "language/DialogChangeLanguage.h"
#include "language/Idioma.h"
#include "language/TextScript.h"
#include "platform/base/Outbox.h"
#include "platform/device/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "tests/support/TestEnvironment.h"
#include "toolkit/Utf8.h"

using namespace engine;

namespace {

const char* const kButtons[] = {"ButtonShare", "ButtonRate", "ButtonSendMail", "ButtonMyAPPs", "ButtonAbout",
                                "ButtonLanguage"};

/// A menu scene: "Menu/PanelDropdown" carries the drop-down, its buttons under
/// "VerticalLayout" each with a label and a TextScript; beside it the about dialog and the
/// language dialog, both hidden.
class ButtonDropdownTest : public KraspTest {
 protected:
  using Setup = std::function<void(ButtonDropdown&)>;

  // `setup` runs while the scene is being built, so its settings are in place before the scene
  // starts. Buttons named in `missing` are left out. `startY` defaults to the closed height; other
  // values show whether the component moves the panel at the start.
  void start(const Setup& setup, const std::set<std::string>& missing = {}, float startY = 55) {
    SceneManager::registerScene("Menu", [=, this](Scene& scene) {
      GameObject& menu = scene.createRoot("Menu");
      GameObject& panel = menu.addChild("PanelDropdown");
      panel.transform().localPosition = {12, startY, 0};
      GameObject& layout = panel.addChild("VerticalLayout");
      for (const char* name : kButtons) {
        if (missing.count(name)) continue;
        GameObject& button = layout.addChild(name);
        button.AddComponent<Button>();
        GameObject& label = button.addChild("Text");
        label.AddComponent<Text>();
        label.AddComponent<TextScript>();
      }
      dropdown_ = &panel.AddComponent<ButtonDropdown>();
      dropdown_->panelDropdown = &panel;
      setup(*dropdown_);
      // Only the Body is created hidden; the root stays active, so the tests can find the dialog
      // by its root's name and check whether a button has shown the Body.
      scene.createRoot("DialogAbout").addChild("Body", false);
      GameObject& languages = scene.createRoot("DialogChangeLanguage");
      GameObject& body = languages.addChild("Body", false);
      languages.AddComponent<DialogChangeLanguage>().gridLayout = &body.addChild("ImageBackground").addChild("GridLayout");
    });
    Engine::start("Menu");
    // The pointer is kept because closeMenu() can deactivate the panel, and its height is still
    // read after that without another search by name.
    panel_ = GameObject::Find("PanelDropdown");
    frame();
  }

  static void frame() { Engine::frame(0.02); }  // one fixed step a frame
  GameObject& panel() const { return *panel_; }
  float y() const { return panel().transform().localPosition.y; }
  // The click is only queued, so the frame is what delivers it; when this returns, the button has
  // been handled.
  void click(const std::string& name) const {
    Input::queueClick(*panel().FindChild(std::string("VerticalLayout/") + name));
    frame();
  }
  static std::vector<std::string> actions() {
    std::vector<std::string> found;
    for (const auto& entry : Outbox::entries()) found.push_back(entry.action);
    return found;
  }

  ButtonDropdown* dropdown_ = nullptr;
  GameObject* panel_ = nullptr;
};

TEST_F(ButtonDropdownTest, AJumpingPanelStartsClosedAndJumpsBetweenItsEnds) {
  // The panel is placed at 300 so that the 55 checked next can only come from the component moving
  // it.
  start([](ButtonDropdown& d) { d.isMoviment = false; }, {}, 300);
  EXPECT_EQ(panel().transform().localPosition, (Vector3{12, 55, 0})) << "closed at the start";
  dropdown_->MovePanel();
  EXPECT_EQ(panel().transform().localPosition, (Vector3{12, -725, 0}));
  // In this mode isOpen is false even with the panel at its open end, so the height is what tells
  // the tests where it stands.
  EXPECT_FALSE(dropdown_->isOpen);
  dropdown_->MovePanel();
  EXPECT_EQ(y(), 55);

  // Opens the panel again, as the last toggle closed it; closeMenu() then has to leave it at -725
  // and just deactivate it.
  dropdown_->MovePanel();
  dropdown_->closeMenu();
  EXPECT_FALSE(panel().activeSelf()) << "closing a jumping menu hides it";
  EXPECT_EQ(y(), -725) << "without moving it";
  EXPECT_FALSE(dropdown_->isOpen);
}

TEST_F(ButtonDropdownTest, AGlideAtTheSpeedLimitEndsExactlyOnTarget) {
  start([](ButtonDropdown& d) { d.isMoviment = true; });
  dropdown_->MovePanel();
  frame();  // the delay sequence turns gliding on at the end of this frame
  // Turning the glide on and taking the first step fall in different frames, so the height is
  // still 55 here and path[0] below holds the first real step.
  ASSERT_TRUE(dropdown_->move);
  ASSERT_EQ(y(), 55);
  std::vector<float> path;
  // The cap of 40 steps keeps a glide that misses its target from looping forever. The exact
  // comparison with -725 is intended: coming close is not enough.
  while (path.size() < 40 && y() != -725) {
    frame();
    path.push_back(y());
  }
  // path[16] is read below, so at least 17 steps must exist before going on.
  ASSERT_GE(path.size(), 17u);
  // 49.5 units a step while the speed limit holds, then the last few units smoothly: at
  // the 17th step a fraction of a unit is left, the 18th lands on -725 itself.
  EXPECT_NEAR(55 - path[0], 49.5f, 0.01f);
  // Of the 780 units between the ends, 15 steps at the limit cover 742.5, which leaves 37.5 for
  // the slowing end of the glide.
  EXPECT_NEAR(path[0] - path[1], 49.5f, 0.01f);
  EXPECT_NEAR(path[16], -725, 0.001f);
  EXPECT_EQ(path.size(), 18u) << "fixed steps until the panel rests exactly on -725";
  EXPECT_EQ(y(), -725.0f);
  frame();
  EXPECT_EQ(y(), -725.0f) << "held on the target";

  dropdown_->MovePanel();  // closes: glides back up the same way
  // The way back takes just the 18 steps, without the extra frame used above, because gliding is
  // already on.
  for (int i = 0; i < 18; ++i) frame();
  EXPECT_EQ(y(), 55.0f);
}

TEST_F(ButtonDropdownTest, TheFirstGlideWaitsForTheDelay) {
  // Starts at -100, away from both ends, to show two things: a gliding panel is not moved when the
  // scene starts, unlike a jumping one, and the first toggle puts it at 55 before the delay
  // begins.
  start([](ButtonDropdown& d) {
    d.isMoviment = true;
    d.delay = 0.3f;
  }, {}, -100);
  EXPECT_EQ(y(), -100) << "a gliding panel stays where the scene put it";
  dropdown_->MovePanel();
  EXPECT_EQ(y(), 55) << "the toggle snaps it to the start of its way down";
  const double started = Time::time();
  // The last pass starts at about 0.28 s and checks the height at about 0.30 s, so the panel must
  // still be at 55 when the delay has only just run out.
  while (Time::time() - started < 0.29) {
    frame();
    ASSERT_EQ(y(), 55) << "still at " << Time::time() - started << " s";
  }
  // Three frames leave room for the frame that turns gliding on and for the first steps after it.
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_LT(y(), 55) << "gliding after 0.3 s";
  // Together with the three frames before, this is more than the 18 steps a full glide takes.
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_EQ(y(), -725.0f);

  // Once gliding is on, a toggle glides from the next fixed step, delay or not.
  dropdown_->MovePanel();
  EXPECT_EQ(y(), -725.0f);
  frame();
  EXPECT_GT(y(), -725.0f);
}

TEST_F(ButtonDropdownTest, EveryButtonClosesTheMenuFirstThenActs) {
  // The jumping mode moves the panel within the call, so the loop below can check its height
  // without waiting for a glide.
  start([](ButtonDropdown& d) { d.isMoviment = false; });
  struct Case {
    const char* button;
    std::function<void()> check;
  };
  // The links record their own call first, then what they open.
  auto recorded = [](const std::string& action, const std::vector<std::string>& args) {
    // Captures copies, since the check runs long after this call's arguments are gone.
    return [action, args] {
      ASSERT_FALSE(Outbox::entries().empty());
      // Compares the first entry only, because the link may record further entries for what it
      // opens.
      EXPECT_EQ(Outbox::entries().front().action, action);
      EXPECT_EQ(Outbox::entries().front().args, args);
    };
  };
  // The expected share text is built the same way for whichever language is active: the translated
  // sentence with its #appname placeholder filled in.
  const std::string shared = Utf8::replaceAll(Idioma::getText("compartir_punts"), "#appname", Application::productName());
  const Case cases[] = {
      {"ButtonShare", recorded("Util.share", {shared})},
      {"ButtonRate", recorded("Util.goToRateApp", {Application::identifier()})},
      {"ButtonSendMail", recorded("Util.SendEmail", {""})},
      {"ButtonMyAPPs", recorded("Util.goToMyAPPs", {})},
      {"ButtonAbout", [] { EXPECT_TRUE(GameObject::Find("DialogAbout")->FindChild("Body")->activeSelf()); }},
      {"ButtonLanguage",
       [] { EXPECT_TRUE(GameObject::Find("DialogChangeLanguage")->FindChild("Body")->activeSelf()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The toggle opens the panel only because the previous button closed it, so all six cases can
    // share one scene; a button that left it open would make the next case fail here.
    dropdown_->MovePanel();
    ASSERT_EQ(y(), -725) << "open";
    // Emptied just before the click, so the front entry that the check reads belongs to this
    // button and not to an earlier one.
    Outbox::clear();
    click(c.button);
    // The button moves the panel back to 55, whereas closeMenu() in this mode would have left it
    // at -725 and hidden it.
    EXPECT_EQ(y(), 55) << "closed by the button";
    c.check();
  }
}

TEST_F(ButtonDropdownTest, ButtonsGetTheirLabelTagsAndAMissingOneIsSkipped) {
  start([](ButtonDropdown& d) { d.isMoviment = false; }, {"ButtonMyAPPs"});
  // A missing button leaves its reference empty, and the scene has to start regardless.
  EXPECT_FALSE(dropdown_->ButtonMyAPPs);
  const std::pair<const char*, const char*> tags[] = {{"ButtonShare", "share"},       {"ButtonRate", "rate_now"},
                                                      {"ButtonSendMail", "send_bug"}, {"ButtonAbout", "about"},
                                                      {"ButtonLanguage", "choose_language"}};
  for (auto [button, tag] : tags) {
    GameObject& label = *panel().FindChild(std::string("VerticalLayout/") + button + "/Text");
    EXPECT_EQ(label.GetComponent<TextScript>()->tagName, tag) << button;
    // Setting the tag is not enough; the label must already show that tag's text in the current
    // language.
    EXPECT_EQ(label.GetComponent<Text>()->text, Idioma::getText(tag)) << button;
  }
  dropdown_->MovePanel();
  Outbox::clear();
  click("ButtonSendMail");
  ASSERT_FALSE(actions().empty());
  EXPECT_EQ(actions().front(), "Util.SendEmail") << "the others still work";
  EXPECT_EQ(y(), 55);
}

TEST_F(ButtonDropdownTest, ShowingTheMenuRestoresNormalSpeed) {
  start([](ButtonDropdown& d) { d.isMoviment = true; });
  Time::setTimeScale(0);
  GameObject& menu = *GameObject::Find("Menu");
  // Hides and shows the parent, not the panel itself, so the component has to react to becoming
  // active through its parent. No frame is run before the time scale is checked.
  menu.SetActive(false);
  menu.SetActive(true);
  EXPECT_EQ(Time::timeScale(), 1);
}

}  // namespace
