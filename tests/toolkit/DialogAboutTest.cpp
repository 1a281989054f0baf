/*
 * Opens the about dialog in a small scene and checks that it fills in the game's logo, name,
 * version and company, and that its confirm button closes it. SetUp() selects a language, builds
 * the dialog from the shared scene helpers with empty labels, and starts the engine. The tests
 * then activate the Body, which is what opening the dialog means here, and read the parts below
 * ImageBackground.
 */
#include "toolkit/DialogAbout.h"

#include <gtest/gtest.h>

#include "language/Idioma.h"
#include "platform/device/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "scenes/DialogFrame.h"
#include "tests/support/TestEnvironment.h"

using namespace engine;
using scenekit::Place;

namespace {

class DialogAboutTest : public KraspTest {
 protected:
  void SetUp() override {
    KraspTest::SetUp();
    // Chosen before the scene starts so that the confirm button's text differs from its tag; in a
    // language where the two match, the test could not tell a translation from the raw tag.
    Idioma::saveIdioma("th");
    SceneManager::registerScene("About", [](Scene& scene) {
      GameObject& holder = scenekit::dialogHolder(scene.createRoot("Canvas"));
      scenekit::DialogFrame dialog = scenekit::dialogFrame(holder, "DialogAbout", {900, 900});
      dialog.body.AddComponent<DialogAbout>();
      scenekit::panel(dialog.background, "ImageAppLogo", Place::at({0.5f, 1}, {0, -150}, {200, 200}), Color::white());
      // The labels start empty, so a text found in them later was written by the dialog.
      for (const char* name : {"TextAppName", "TextVersion", "TextDeveloped"}) {
        scenekit::label(dialog.background, name, Place::fill(), "", 40, Color::black());
      }
      scenekit::confirmButton(dialog.background, Place::at({0.5f, 0}, {0, 100}, {400, 140}));
    });
    Engine::start("About");
    Engine::frame(1.0 / 60);
  }

  static GameObject& body() { return *GameObject::Find("DialogAbout")->FindChild("Body"); }
  static std::string text(const char* name) {
    // Searches the named object and what lies below it, so the same helper reads plain labels and
    // a button's caption.
    return body().FindChild(std::string("ImageBackground/") + name)->GetComponentInChildren<Text>(true)->text;
  }
};

TEST_F(DialogAboutTest, ShowsTheGamesIdentityEachTimeItOpens) {
  body().SetActive(true);
  Engine::frame(1.0 / 60);
  EXPECT_EQ(body().FindChild("ImageBackground/ImageAppLogo")->GetComponent<Image>()->sprite.name, "ic_launcher");
  EXPECT_EQ(text("TextAppName"), Application::productName());
  EXPECT_EQ(text("TextVersion"), Application::version());
  EXPECT_EQ(text("TextDeveloped"), Application::companyName());
  // Guards the version comparison above, which two empty texts would also pass.
  EXPECT_FALSE(Application::version().empty());
  EXPECT_EQ(text("ButtonOK"), Idioma::getText("OK"));
  EXPECT_NE(text("ButtonOK"), "OK") << "the confirm button shows the translation of the tag";

  // Spoils the name and reopens the dialog, to show that the labels are filled on each opening and
  // not just the first. No frame follows, so the activation itself must do it.
  body().FindChild("ImageBackground/TextAppName")->GetComponent<Text>()->text = "changed";
  body().SetActive(false);
  body().SetActive(true);
  EXPECT_EQ(text("TextAppName"), Application::productName());
}

TEST_F(DialogAboutTest, ItsConfirmButtonClosesIt) {
  body().SetActive(true);
  Engine::frame(1.0 / 60);
  Input::queueClick(*body().FindChild("ImageBackground/ButtonOK"));
  Engine::frame(1.0 / 60);
  EXPECT_FALSE(body().activeSelf());
  // Only the Body is deactivated; its root has to stay active.
  EXPECT_TRUE(GameObject::Find("DialogAbout")) << "the menu still finds the dialog to open it again";
}

}  // namespace
