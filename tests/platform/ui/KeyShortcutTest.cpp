/*
 * Checks that a key bound to a button clicks it under the same conditions as a pointer press on
 * its centre. The fixture builds a canvas with the button and a cover, and a test then queues a
 * key and runs one frame to deliver it. The listener's click count is the only result the tests
 * look at.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/KeyShortcut.h"
#include "tests/support/CanvasPlacement.h"
#include "tests/support/TestEnvironment.h"

using namespace engine;

namespace {

// Spans 100 to 500 across and 100 to 300 down, so its centre is at 300, 200. The first cover below
// contains that point; the second ends at 180 across and misses it.
const Rect kButtonRect{100, 100, 400, 200};
/// Covers the button's centre.
const Rect kOverCentre{250, 150, 100, 100};
/// Covers only the button's left end.
const Rect kOverEnd{100, 100, 80, 200};

/// A button bound to the key "1", counting its clicks, and a cover that may lie above it.
class KeyShortcutTest : public KraspTest {
 protected:
  // Builds the scene anew for the given cover and runs one frame before any key is pressed. Each
  // call replaces button_, so a test must change the button after this call, not before.
  void start(Rect cover, bool coverTakesPresses) {
    SceneManager::registerScene("Keys", [this, cover, coverTakesPresses](Scene& scene) {
      GameObject& canvas = scene.createRoot("Canvas");
      canvas.AddComponent<Canvas>();
      canvas.transform().stretch();
      GameObject& object = placeAt(canvas, "Button", kButtonRect);
      object.AddComponent<Image>();
      button_ = &object.AddComponent<Button>();
      button_->onClick.AddListener([this] { ++clicks_; });
      object.AddComponent<KeyShortcut>().key = "1";
      // Added after the button, so that it lies above it.
      GameObject& above = placeAt(canvas, "Cover", cover);
      above.AddComponent<Image>().raycastTarget = coverTakesPresses;
    });
    Engine::start("Keys");
    Engine::frame(1.0 / 60);
  }
  // A queued key takes effect only in the next frame, so that frame is run here and the count is
  // up to date on return.
  void press(const std::string& key) {
    Input::queueKeyDown(key);
    Engine::frame(1.0 / 60);
  }

  Button* button_ = nullptr;
  int clicks_ = 0;
};

TEST_F(KeyShortcutTest, TheKeyClicksItsButtonOncePerPress) {
  start(kOverCentre, false);
  press("1");
  EXPECT_EQ(clicks_, 1);
  press("2");
  EXPECT_EQ(clicks_, 1) << "another key";
  press("1");
  EXPECT_EQ(clicks_, 2);
}

TEST_F(KeyShortcutTest, TheKeyActsOnlyWhereAClickOnTheButtonsCentreWould) {
  struct Case {
    const char* what;
    Rect cover;
    bool coverTakesPresses;
    bool interactable;
    bool shown;
    int clicks;
  };
  const Case cases[] = {
      {"a picture that lets presses through", kOverCentre, false, true, true, 1},
      {"something taking presses over its centre", kOverCentre, true, true, true, 0},
      {"something taking presses over its end only", kOverEnd, true, true, true, 1},
      {"a button that cannot take a press", kOverEnd, false, false, true, 0},
      {"a hidden button", kOverEnd, false, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The count belongs to the fixture and would otherwise carry over from the case before.
    clicks_ = 0;
    start(c.cover, c.coverTakesPresses);
    button_->interactable = c.interactable;
    button_->gameObject().SetActive(c.shown);
    press("1");
    EXPECT_EQ(clicks_, c.clicks);
    // Ends this case's engine so that the next one can start with its own cover and button.
    Engine::shutdown();
  }
}

}  // namespace
