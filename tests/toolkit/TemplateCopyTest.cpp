/*
 * Checks that TemplateCopy::create hangs a new copy under a parent without moving it in the world,
 * and that a Destroy component removes itself, not its object, once its seconds have passed. Both
 * tests register a scene, start the engine to build it, and only then use the objects the scene
 * callback created.
 */
#include "toolkit/TemplateCopy.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "tests/support/TestEnvironment.h"
#include "toolkit/Destroy.h"

using namespace engine;

namespace {

class TemplateCopyTest : public KraspTest {};

TEST_F(TemplateCopyTest, ACopyGoesUnderItsParentKeepingItsPlaceInTheWorld) {
  Templates::registerTemplate("Marker", [] {
    auto marker = std::make_unique<GameObject>("Marker");
    marker->transform().localPosition = {100, 200, 0};
    marker->transform().sizeDelta = {50, 50};
    return marker;
  });
  GameObject* parent = nullptr;
  SceneManager::registerScene("Copies", [&parent](Scene& scene) {
    parent = &scene.createRoot("Parent");
    // The shift and scale make a wrong placement visible: a copy that merely kept its local
    // position would land at 100 * 2 - 40 = 160 and 200 * 2 + 30 = 430.
    parent->transform().localPosition = {-40, 30, 0};
    parent->transform().localScale = {2, 2, 1};
  });
  Engine::start("Copies");
  // Where the template's own placement puts it at the root.
  const Vector3 where = [] {
    GameObject loose("Loose");
    loose.transform().localPosition = {100, 200, 0};
    return loose.transform().position();
  }();

  GameObject* copy = TemplateCopy::create("Marker", *parent);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), parent);
  EXPECT_EQ(copy->transform().position(), where) << "the world position the template gave it";
  // Under a parent scaled by 2 the copy keeps world scale 1 only if its own local scale becomes
  // 0.5.
  EXPECT_EQ(copy->transform().lossyScale(), (Vector3{1, 1, 1}));
  GameObject* second = TemplateCopy::create("Marker", *parent);
  EXPECT_NE(second, copy) << "every call makes a copy of its own";
  EXPECT_EQ(parent->childCount(), 2u);
  EXPECT_EQ(TemplateCopy::create("NoSuchTemplate", *parent), nullptr);
}

TEST_F(TemplateCopyTest, DestroyRemovesOnlyItselfAfterItsSeconds) {
  Destroy* timer = nullptr;
  SceneManager::registerScene("Timer", [&timer](Scene& scene) {
    timer = &scene.createRoot("Holder").AddComponent<Destroy>();
    timer->seconds = 0.5f;
  });
  Engine::start("Timer");
  GameObject* holder = GameObject::Find("Holder");
  // 29 frames make about 0.483 s and the next three bring it to about 0.533 s. Frame 30 would fall
  // right on 0.5 s, where rounding could tip the result, so neither check is made there.
  for (int i = 0; i < 29; ++i) Engine::frame(1.0 / 60);
  EXPECT_NE(holder->GetComponent<Destroy>(), nullptr) << "still there before its half second";
  for (int i = 0; i < 3; ++i) Engine::frame(1.0 / 60);
  EXPECT_EQ(holder->GetComponent<Destroy>(), nullptr);
  EXPECT_EQ(GameObject::Find("Holder"), holder) << "the object stays";
}

}  // namespace
