/*
 * Checks which objects and components each kind of lookup returns when a scene mixes active and
 * inactive objects. Before a test runs, the fixture registers a scene builder and starts the
 * engine on it, so the tests themselves only query. Path lookups below an object reach inactive
 * children, lookups by name or tag return active objects, and component lookups take a flag that
 * decides.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Text.h"
#include "tests/support/TestEnvironment.h"

using namespace engine;

namespace {

class LookupTest : public KraspTest {
 protected:
  void SetUp() override {
    KraspTest::SetUp();
    SceneManager::registerScene("Lookups", [](Scene& scene) {
      GameObject& dialog = scene.createRoot("Dialog");
      GameObject& panel = dialog.addChild("ImageBackground");
      // The hidden Text comes before the visible one, so the first match tells the two searches
      // apart: "title" when inactive objects are skipped, "hidden ok" when they are included.
      panel.addChild("ButtonOK", false).AddComponent<Text>().text = "hidden ok";
      panel.addChild("Title").AddComponent<Text>().text = "title";
      GameObject& toast = scene.createRoot("Toast");
      toast.tag = "Toast";
      GameObject& hiddenToast = scene.createRoot("OldToast", false);
      hiddenToast.tag = "Toast";
      // The inactive twin is created first, so a search that took the first name match whatever
      // its state would return the wrong one.
      scene.createRoot("Twin", false);
      scene.createRoot("Twin").addChild("Inner");
    });
    Engine::start("Lookups");
  }
};

TEST_F(LookupTest, PathBelowAnObjectFindsInactiveChildren) {
  GameObject* dialog = GameObject::Find("Dialog");
  ASSERT_NE(dialog, nullptr);
  GameObject* ok = dialog->FindChild("ImageBackground/ButtonOK");
  ASSERT_NE(ok, nullptr);
  EXPECT_FALSE(ok->activeSelf());
  EXPECT_EQ(dialog->FindChild("ImageBackground/Missing"), nullptr);
  EXPECT_EQ(dialog->FindChild("ButtonOK"), nullptr) << "a path starts at the direct children";
  EXPECT_EQ(dialog->FindChild(""), nullptr);
}

TEST_F(LookupTest, FindByNameSeesOnlyActiveObjects) {
  EXPECT_EQ(GameObject::Find("ButtonOK"), nullptr);
  GameObject* twin = GameObject::Find("Twin");
  ASSERT_NE(twin, nullptr);
  EXPECT_TRUE(twin->activeSelf()) << "the first active one, not the hidden one before it";
  EXPECT_NE(GameObject::Find("Inner"), nullptr);
  EXPECT_EQ(GameObject::Find("Nobody"), nullptr);
}

TEST_F(LookupTest, TagLookupReturnsActiveObjects) {
  auto toasts = GameObject::FindGameObjectsWithTag("Toast");
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0]->name(), "Toast");
  EXPECT_TRUE(GameObject::FindGameObjectsWithTag("None").empty());
}

TEST_F(LookupTest, ComponentLookupsInChildrenSkipInactiveUnlessAsked) {
  GameObject* panel = GameObject::Find("ImageBackground");
  ASSERT_NE(panel, nullptr);
  Text* first = panel->GetComponentInChildren<Text>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text, "title");
  Text* any = panel->GetComponentInChildren<Text>(true);
  ASSERT_NE(any, nullptr);
  EXPECT_EQ(any->text, "hidden ok");
  EXPECT_EQ(panel->GetComponentsInChildren<Text>().size(), 1u);
  EXPECT_EQ(panel->GetComponentsInChildren<Text>(true).size(), 2u);
  EXPECT_EQ(panel->GetComponent<Text>(), nullptr);
  int active = 0;
  // Components of other types are visited too, so the cast adds 1 for a Text and 0 otherwise. The
  // Text on ButtonOK is left out because its object is inactive.
  Engine::forEachActiveComponent([&active](Component& component) { active += dynamic_cast<Text*>(&component) != nullptr; });
  EXPECT_EQ(active, 1);
}

}  // namespace
