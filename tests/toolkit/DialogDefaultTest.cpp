/*
 * Checks how DialogDefault paints a dialog from the colour set on its holder and how it scales the
 * panel for landscape. load() builds a scene with one dialog in the common frame, lets the test
 * add content, starts the engine and shows the body; two tests build barer scenes of their own.
 * Painting and the first scaling happen when the body becomes active, so those tests look at the
 * result without running a frame. The orientation tests do run frames, since following the device
 * happens there.
 */
#include "toolkit/DialogDefault.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/device/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/DialogFrame.h"
#include "tests/support/ColourChecks.h"
#include "tests/support/TestEnvironment.h"
#include "toolkit/DialogDefaultColors.h"

using namespace engine;
using scenekit::Place;

namespace {

const Color kBackdrop{0, 0, 0, 0.5f};
const Color kPanel{0.9f, 0.9f, 0.8f, 1};
const Color kTexts{0.1f, 0.2f, 0.3f, 1};
const Color kButtons{0.2f, 0.5f, 0.6f, 1};
const Color kButtonTexts{1, 1, 0.9f, 1};
// Belongs to no part of the colour set, so a part that still shows it was left unpainted.
const Color kOwn{0.7f, 0.1f, 0.1f, 1};

class DialogDefaultTest : public KraspTest {
 protected:
  /// A scene with one dialog "Dialog" in the common frame under a holder carrying the test
  /// colour set; `fill` adds content to the panel before the scene loads; the body is
  /// shown at once unless asked.
  void load(const std::function<void(scenekit::DialogFrame&)>& fill, bool show = true) {
    // `fill` is captured by copy, and it runs while the scene is being built, so its content is in
    // place before the body is first activated.
    SceneManager::registerScene("Dialogs", [fill](Scene& scene) {
      GameObject& holder = scene.createRoot("Dialogs");
      auto& colors = holder.AddComponent<DialogDefaultColors>();
      colors.colorBackgroundTransparent = kBackdrop;
      colors.colorBackground = kPanel;
      colors.colorTexts = kTexts;
      colors.colorButtons = kButtons;
      colors.colorButtonsText = kButtonTexts;
      scenekit::DialogFrame dialog = scenekit::dialogFrame(holder, "Dialog", {900, 700});
      fill(dialog);
    });
    Engine::start("Dialogs");
    // The frame helper leaves the body hidden, so this first activation is what sets off the
    // painting.
    if (show) body().SetActive(true);
  }

  static GameObject& body() { return *GameObject::Find("Dialogs")->FindChild("Dialog/Body"); }
  // Paths start at the body; a wrong one yields no object to dereference, so they must match the
  // names used when building.
  static GameObject& part(const std::string& path) { return *body().FindChild(path); }
  static DialogDefault& frame() { return *body().GetComponent<DialogDefault>(); }
  static float panelScale() { return part("ImageBackground").transform().localScale.x; }
};

Text& plainLabel(GameObject& parent, const std::string& name, Color color) {
  return scenekit::label(parent, name, Place::fill(), name, 40, color);
}

Button& ownButton(GameObject& parent, const std::string& name) {
  Button& button = scenekit::button(parent, name, Place::at({0.5f, 0.5f}, {0, 0}, {200, 100}), name, kOwn, kOwn);
  // Set explicitly, so the starting colour is known whatever the helper does with the colours it
  // is given.
  button.colors.normalColor = kOwn;
  return button;
}

TEST_F(DialogDefaultTest, PaintsEveryPartFromTheSharedColourSet) {
  load([](scenekit::DialogFrame& dialog) {
    plainLabel(dialog.background, "TextTitle", kOwn);
    // Deactivated on its own while the scene is built, so it is inactive when the dialog paints
    // and has to keep its colour.
    plainLabel(dialog.background, "TextHidden", kOwn).gameObject().SetActive(false);
    GameObject& bar = scenekit::buttonBar(dialog.background, "Buttons");
    ownButton(bar, "ButtonOK");
    scenekit::buttonBar(dialog.background, "Buttons2", 300);
    GameObject& grid = dialog.background.addChild("GridLayout");
    // Has the same starting colours as ButtonOK; only its parent differs, a grid instead of a bar.
    ownButton(grid, "ButtonFlag");
  });
  expectColor(body().GetComponent<Image>()->color, kBackdrop, "backdrop");
  expectColor(part("ImageBackground").GetComponent<Image>()->color, kPanel, "panel");
  expectColor(part("ImageBackground/TextTitle").GetComponent<Text>()->color, kTexts, "label");
  expectColor(part("ImageBackground/TextHidden").GetComponent<Text>()->color, kOwn, "hidden label untouched");
  expectColor(part("ImageBackground/Buttons").GetComponent<Image>()->color, kButtons, "bar");
  expectColor(part("ImageBackground/Buttons2").GetComponent<Image>()->color, kButtons, "second bar");

  Button& ok = *part("ImageBackground/Buttons/ButtonOK").GetComponent<Button>();
  expectColor(ok.colors.normalColor, kButtons, "button");
  // Red ends below zero, 0.2 - 0.22 = -0.02, because the derived colours are not clamped.
  expectColor(ok.colors.pressedColor, {kButtons.r - 0.22f, kButtons.g - 0.22f, kButtons.b - 0.22f, 1}, "pressed");
  expectColor(ok.label()->color, kButtonTexts, "button label");

  // A grid keeps its buttons' colours; their labels are texts like any other.
  Button& flag = *part("ImageBackground/GridLayout/ButtonFlag").GetComponent<Button>();
  expectColor(flag.colors.normalColor, kOwn, "button in a grid");
  expectColor(flag.label()->color, kTexts, "label of a button in a grid");
}

TEST_F(DialogDefaultTest, ABodyWithoutImageGetsOneAsItsBackdrop) {
  // Built without the common frame so that the body has no Image. It is also active from the
  // start, so Engine::start() alone triggers the painting.
  SceneManager::registerScene("Bare", [](Scene& scene) {
    GameObject& holder = scene.createRoot("Dialogs");
    holder.AddComponent<DialogDefaultColors>().colorBackgroundTransparent = kBackdrop;
    GameObject& body = holder.addChild("Dialog").addChild("Body");
    scenekit::panel(body, "ImageBackground", Place::fill(100), Color::white());
    body.AddComponent<DialogDefault>();
  });
  Engine::start("Bare");
  GameObject& body = *GameObject::Find("Body");
  ASSERT_NE(body.GetComponent<Image>(), nullptr);
  expectColor(body.GetComponent<Image>()->color, kBackdrop, "added backdrop");
  // The added backdrop has to take pointer hits like an ordinary one, not just be drawn.
  EXPECT_TRUE(body.GetComponent<Image>()->raycastTarget);
}

TEST_F(DialogDefaultTest, WithoutDefaultColoursNothingIsPaintedButTheScaleStillFollows) {
  // Landscape, so that the panel's scale must change to 0.5 and shows the component at work even
  // though it paints nothing.
  Screen::setSize(1920, 1080);
  SceneManager::registerScene("Own", [](Scene& scene) {
    // No colour set anywhere: none is needed.
    GameObject& body = scene.createRoot("Holder").addChild("Dialog").addChild("Body");
    GameObject& panel = scenekit::panel(body, "ImageBackground", Place::fill(100), kPanel);
    plainLabel(panel, "TextTitle", kOwn);
    ownButton(panel, "ButtonOK");
    // Turned off right after the component is added and before the scene starts, hence before it
    // would look for a colour set, which does not exist here.
    body.AddComponent<DialogDefault>().isDefaultColours = false;
  });
  Engine::start("Own");
  GameObject& body = *GameObject::Find("Body");
  // With default colours off the missing backdrop is not added either.
  EXPECT_EQ(body.GetComponent<Image>(), nullptr);
  expectColor(body.FindChild("ImageBackground/TextTitle")->GetComponent<Text>()->color, kOwn, "label");
  expectColor(body.FindChild("ImageBackground/ButtonOK")->GetComponent<Button>()->colors.normalColor, kOwn, "button");
  EXPECT_EQ(body.FindChild("ImageBackground")->transform().localScale, (Vector3{0.5f, 0.5f, 0.5f}));
}

TEST_F(DialogDefaultTest, PanelIsHalvedInLandscapeWhenCreated) {
  struct Case {
    int width, height;
    float scale;
  };
  // Landscape means strictly wider than high: the square screen keeps the full size.
  for (Case c : {Case{1920, 1080, 0.5f}, Case{1080, 1920, 1}, Case{1000, 1000, 1}}) {
    Screen::setSize(c.width, c.height);
    load([](scenekit::DialogFrame&) {});
    EXPECT_EQ(part("ImageBackground").transform().localScale, (Vector3{c.scale, c.scale, c.scale}))
        << c.width << " x " << c.height;
    // Ends the engine so that the next round loads its scene anew and the panel is created at the
    // new screen size.
    Engine::shutdown();
  }
}

TEST_F(DialogDefaultTest, WithAutoScaleTheDeviceLeadsTheScreen) {
  Screen::setSize(1080, 1920);
  Screen::setDeviceOrientation(DeviceOrientation::Portrait);
  // Switched on while the scene is built; the next test leaves it off and sees no change on
  // turning.
  load([](scenekit::DialogFrame& dialog) { dialog.frame.isAutoScale = true; });
  Engine::frame(1.0 / 60);
  EXPECT_EQ(panelScale(), 1);

  // Turned, the screen not yet rotated: the panel already takes the landscape size.
  Screen::setDeviceOrientation(DeviceOrientation::LandscapeLeft);
  // The screen is still 1080 x 1920 here, so the 0.5 can only come from the device's orientation.
  Engine::frame(1.0 / 60);
  EXPECT_EQ(panelScale(), 0.5f);
  Screen::setSize(1920, 1080);
  Engine::frame(1.0 / 60);
  EXPECT_EQ(panelScale(), 0.5f) << "stays once the screen has followed";

  // Lying flat says nothing about the coming orientation.
  Screen::setDeviceOrientation(DeviceOrientation::FaceUp);
  Engine::frame(1.0 / 60);
  EXPECT_EQ(panelScale(), 0.5f);

  // Upside down counts as portrait. The screen is still 1920 x 1080, so the device wins over it
  // again, this time back to full size.
  Screen::setDeviceOrientation(DeviceOrientation::PortraitUpsideDown);
  Engine::frame(1.0 / 60);
  EXPECT_EQ(panelScale(), 1);

  // Once both agree nothing changes, even a scale set by hand.
  Screen::setSize(1080, 1920);
  // 0.8 is neither of the two sizes the component sets, so finding it after the frame proves that
  // the scale was not written again.
  part("ImageBackground").transform().localScale = {0.8f, 0.8f, 0.8f};
  Engine::frame(1.0 / 60);
  EXPECT_EQ(panelScale(), 0.8f);
}

TEST_F(DialogDefaultTest, WithoutAutoScaleTurningChangesNothing) {
  Screen::setSize(1080, 1920);
  // With isAutoScale left alone, the panel keeps the scale it got when created, though device and
  // screen now disagree.
  load([](scenekit::DialogFrame&) {});
  Screen::setDeviceOrientation(DeviceOrientation::LandscapeRight);
  Engine::frame(1.0 / 60);
  EXPECT_EQ(panelScale(), 1);
}

TEST_F(DialogDefaultTest, APaintedDialogIsNotRepaintedWhenTheColourSetChanges) {
  // Loaded hidden, so that the first activation, and with it the painting, happens on the next
  // line, before the colour set is changed.
  load([](scenekit::DialogFrame&) {}, false);
  body().SetActive(true);
  GameObject::Find("Dialogs")->GetComponent<DialogDefaultColors>()->colorBackground = kOwn;
  // Hiding and showing again would repaint the panel with kOwn if painting were tied to each
  // activation.
  body().SetActive(false);
  body().SetActive(true);
  expectColor(part("ImageBackground").GetComponent<Image>()->color, kPanel, "coloured once, when created");
}

}  // namespace
