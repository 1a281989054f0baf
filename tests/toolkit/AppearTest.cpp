/*
 * Steps an `appear` component through its slide on a scene with a single object and checks where
 * it starts, how its speed changes, where it stops and what deactivation does to it. start()
 * registers and runs the scene and keeps a pointer to the component; the tests then advance the
 * engine in 0.02 s frames and read the position back from the object found by name.
 */
#include "toolkit/appear.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "tests/support/TestEnvironment.h"

using namespace engine;

namespace {

const Vector3 kRest{40, 200, 0};

class AppearTest : public KraspTest {
 protected:
  void start(Vector3 distance, float delay) {
    SceneManager::registerScene("Slide", [=, this](Scene& scene) {
      GameObject& element = scene.createRoot("Element");
      element.transform().localPosition = kRest;
      // The fields are set after the component is added, so it has to read them later than that
      // for the starting position to come out right.
      slide_ = &element.AddComponent<appear>();
      slide_->distance = distance;
      slide_->delay = delay;
    });
    Engine::start("Slide");
  }
  static void frame() { Engine::frame(0.02); }
  static Vector3 at() { return GameObject::Find("Element")->transform().localPosition; }

  appear* slide_ = nullptr;
};

TEST_F(AppearTest, SlidesUpFromBelowSlowingAndStopsExactlyAtRest) {
  start({0, -300, 0}, 0);
  EXPECT_EQ(at(), (Vector3{40, -100, 0})) << "starts 300 units below its place";
  std::vector<float> steps;
  float last = at().y;
  // The cap of 400 frames (8 s) ends the loop if the slide does not arrive; the comparison with
  // kRest below then fails.
  for (int i = 0; i < 400 && at() != kRest; ++i) {
    frame();
    steps.push_back(at().y - last);
    last = at().y;
    ASSERT_LE(at().y, kRest.y) << "never overshoots";
  }
  EXPECT_EQ(at(), kRest);
  EXPECT_EQ(slide_->velocity, (Vector3{0, 0, 0}));
  // It gathers speed from rest, then only slows down as it arrives.
  const auto fastest = std::max_element(steps.begin(), steps.end()) - steps.begin();
  EXPECT_GT(fastest, 0);
  EXPECT_LT(fastest, 20) << "fastest within the first 0.4 s";
  for (auto i = fastest; i + 1 < static_cast<std::ptrdiff_t>(steps.size()); ++i) {
    // Down to the last float or so, where rounding decides.
    ASSERT_LE(steps[i + 1], steps[i] + 1e-4f) << "step " << i;
  }
  EXPECT_LT(steps.size(), 300u) << "at rest, exactly, within six seconds";
}

TEST_F(AppearTest, EachActivationStartsAgainButOnlyTheFirstWaits) {
  start({100, 0, 0}, 0.5f);
  // 24 frames make 0.48 s, just short of the 0.5 s delay.
  for (int i = 0; i < 24; ++i) frame();
  EXPECT_EQ(at(), (Vector3{140, 200, 0})) << "waiting out its delay";
  for (int i = 0; i < 300; ++i) frame();
  EXPECT_EQ(at(), kRest);

  GameObject& element = *GameObject::Find("Element");
  element.SetActive(false);
  element.SetActive(true);
  // No frame has run since the reactivation, so SetActive itself must put the element back at its
  // starting offset.
  EXPECT_EQ(at(), (Vector3{140, 200, 0}));
  frame();
  EXPECT_LT(at().x, 140) << "moving at once: the delay is over for good";
}

TEST_F(AppearTest, NothingMovesWhileHidden) {
  start({0, -300, 0}, 0);
  frame();
  GameObject& element = *GameObject::Find("Element");
  element.SetActive(false);
  const Vector3 held = element.transform().localPosition;
  for (int i = 0; i < 50; ++i) frame();
  EXPECT_EQ(element.transform().localPosition, held);
}

}  // namespace
