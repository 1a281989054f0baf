/*
 * Plays small scenes through the engine and checks the order of component steps, sequences
 * (coroutines), time scaling, fixed steps, destruction and scene loading. Each test registers a
 * scene builder, starts the engine on it and then advances frame by frame with chosen durations,
 * so the results do not depend on the real clock. Recorder components append their steps to one
 * shared list, which gives a single order across objects. Tests often clear that list after the
 * start to look at one frame or call alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SequenceScheduler.h"
#include "platform/engine/Time.h"
#include "tests/support/TestEnvironment.h"

using namespace engine;

namespace {

// Shared by all recorders and emptied in SetUp, so no test sees the steps of an earlier one.
std::vector<std::string> calls;

/// Records every engine step it receives as "label.Step".
class Recorder : public Component {
 public:
  explicit Recorder(std::string label) : label_(std::move(label)) {}
  void Awake() override { note("Awake"); }
  void OnEnable() override { note("OnEnable"); }
  void OnDisable() override { note("OnDisable"); }
  void Start() override { note("Start"); }
  void Update() override { note("Update"); }
  // Only counted, since the number of fixed steps in a frame depends on elapsed time and would
  // disturb the expected call lists.
  void FixedUpdate() override { ++fixedSteps; }
  void OnDestroy() override { note("OnDestroy"); }
  void OnApplicationQuit() override { note("Quit"); }
  int fixedSteps = 0;

 private:
  void note(const char* step) { calls.push_back(label_ + "." + step); }
  std::string label_;
};

/// Counts how far its sequence got.
class Waiter : public Component {
 public:
  int reached = 0;
  double seconds = 1.0;
  // The value of reached tells where the coroutine stands: 1 during the first wait, 2 during the
  // second, 3 once it is through.
  Sequence run() {
    reached = 1;
    co_await wait(seconds);
    reached = 2;
    co_await wait(seconds);
    reached = 3;
  }
};

class EngineTest : public KraspTest {
 protected:
  void SetUp() override {
    KraspTest::SetUp();
    calls.clear();
  }
  static void frames(int count, double seconds = 1.0 / 60) {
    for (int i = 0; i < count; ++i) Engine::frame(seconds);
  }
  /// Registers and starts a scene built by `build`.
  static void startScene(const std::string& name, SceneManager::Builder build) {
    // The builder runs inside Engine::start, so pointers that a test sets in its builder can be
    // used as soon as this helper returns.
    SceneManager::registerScene(name, std::move(build));
    Engine::start(name);
  }
};

TEST_F(EngineTest, SceneLoadRunsCreationAndActivationInHierarchyOrderThenFirstFrameSteps) {
  startScene("Order", [](Scene& scene) {
    GameObject& a = scene.createRoot("A");
    a.AddComponent<Recorder>("a1");
    a.AddComponent<Recorder>("a2");
    a.addChild("B").AddComponent<Recorder>("b1");
    scene.createRoot("C", false).AddComponent<Recorder>("c1");
  });
  // Each component gets Awake and OnEnable as a pair before the next one's turn, and parents come
  // before children. The inactive root C gets nothing.
  EXPECT_EQ(calls, (std::vector<std::string>{"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "b1.Awake",
                                             "b1.OnEnable"}));
  calls.clear();
  frames(1);
  // The first frame runs every Start before any Update, so an Update can rely on what the other
  // components set up in Start.
  EXPECT_EQ(calls, (std::vector<std::string>{"a1.Start", "a2.Start", "b1.Start", "a1.Update", "a2.Update",
                                             "b1.Update"}));
}

TEST_F(EngineTest, ObjectCreatedInactiveIsCreatedWhenFirstShown) {
  startScene("Late", [](Scene& scene) { scene.createRoot("C", false).AddComponent<Recorder>("c"); });
  frames(2);
  EXPECT_TRUE(calls.empty());
  // Gives null if the root is already active, so the assertion below also proves that it started
  // hidden.
  GameObject* c = SceneManager::activeScene()->root(0).activeSelf() ? nullptr : &SceneManager::activeScene()->root(0);
  ASSERT_NE(c, nullptr);
  c->SetActive(true);
  // Awake and OnEnable run inside SetActive itself, while Start waits for the next frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  calls.clear();
  frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"c.Start", "c.Update"}));
  c->SetActive(false);
  c->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"c.Start", "c.Update", "c.OnDisable", "c.OnEnable"}))
      << "creation and the first-frame step happen once";
}

TEST_F(EngineTest, HidingDisablesDescendantsEndsTheirSequencesAndShowingResumesNone) {
  Waiter* waiter = nullptr;
  GameObject* group = nullptr;
  startScene("Hide", [&](Scene& scene) {
    group = &scene.createRoot("Group");
    group->AddComponent<Recorder>("g");
    GameObject& child = group->addChild("Child");
    child.AddComponent<Recorder>("c");
    waiter = &child.AddComponent<Waiter>();
  });
  frames(1);
  waiter->StartSequence(waiter->run());
  EXPECT_EQ(waiter->reached, 1);
  EXPECT_EQ(SequenceScheduler::count(waiter), 1u);
  calls.clear();
  // Only the parent is switched off, yet the child's component is disabled and its sequence
  // removed from the scheduler.
  group->SetActive(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"g.OnDisable", "c.OnDisable"}));
  EXPECT_EQ(SequenceScheduler::count(waiter), 0u);
  group->SetActive(true);
  // 200 frames of 1/60 s are about 3.3 s, longer than both one-second waits together, so a
  // surviving sequence would have moved on.
  frames(200);
  EXPECT_EQ(waiter->reached, 1) << "a hidden sequence never resumes";
}

TEST_F(EngineTest, SequenceRunsAtOnceUntilItsFirstWaitAndZeroSecondsResumesNextFrame) {
  struct Zero : Component {
    std::vector<std::int64_t> frames;
    Sequence run() {
      frames.push_back(Time::frameCount());
      // A wait of zero seconds still gives up the rest of the frame; it does not run straight on.
      co_await wait(0);
      frames.push_back(Time::frameCount());
      co_await nextFrame();
      frames.push_back(Time::frameCount());
    }
  };
  Zero* zero = nullptr;
  startScene("Zero", [&](Scene& scene) { zero = &scene.createRoot("Z").AddComponent<Zero>(); });
  frames(3);
  // Taken between frames, so the two resumed steps must fall exactly one and two frames later.
  std::int64_t startFrame = Time::frameCount();
  zero->StartSequence(zero->run());
  ASSERT_EQ(zero->frames.size(), 1u) << "the first step runs inside StartSequence";
  frames(1);
  ASSERT_EQ(zero->frames.size(), 2u);
  EXPECT_EQ(zero->frames[1], startFrame + 1);
  frames(1);
  ASSERT_EQ(zero->frames.size(), 3u);
  EXPECT_EQ(zero->frames[2], startFrame + 2);
}

TEST_F(EngineTest, WaitsFollowGameTimeAndFreezeAtTimeScaleZero) {
  Waiter* waiter = nullptr;
  startScene("Scale", [&](Scene& scene) { waiter = &scene.createRoot("W").AddComponent<Waiter>(); });
  frames(1);
  waiter->StartSequence(waiter->run());
  // 59/60 s is about 0.983 s. The next frame has to complete the second, so rounding in the sum of
  // sixtieths must not delay the resume by a frame.
  frames(59);
  EXPECT_EQ(waiter->reached, 1) << "59 frames of 1/60 s are less than a second";
  frames(1);
  EXPECT_EQ(waiter->reached, 2) << "60 frames of 1/60 s are a second";
  Time::setTimeScale(0);
  frames(600);
  EXPECT_EQ(waiter->reached, 2) << "time scale 0 freezes waits";
  Time::setTimeScale(1);
  // The 600 frozen frames count for nothing, so the second wait still needs its full 60 frames.
  frames(60);
  EXPECT_EQ(waiter->reached, 3);
}

TEST_F(EngineTest, FrameDurationIsCappedAndScaledOnce) {
  startScene("Clock", [](Scene& scene) { scene.createRoot("R").AddComponent<Recorder>("r"); });
  Engine::frame(1.0);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f) << "the frame's duration is capped at 1/3 s";
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);
  Time::setTimeScale(0.5f);
  Engine::frame(0.1);
  // 0.1 s × 0.5 = 0.05 s. Applying the scale twice would give 0.025.
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
}

/// Counts its fixed steps and the step length each one sees.
class Stepper : public Component {
 public:
  void FixedUpdate() override {
    ++steps;
    // Inside a fixed step deltaTime is the step length, not the frame's duration; the test below
    // checks this at half speed.
    lengths.push_back(Time::deltaTime());
  }
  int steps = 0;
  std::vector<float> lengths;
};

TEST_F(EngineTest, FixedStepsFollowTheGameTimeTheFramesAdvanced) {
  Stepper* stepper = nullptr;
  startScene("Fixed", [&](Scene& scene) { stepper = &scene.createRoot("S").AddComponent<Stepper>(); });
  // A frame of no length gets the first-frame steps done without advancing time, so the counts
  // below start with nothing carried over.
  frames(1, 0.0);

  // A stall of five seconds advances game time by the capped third of a second only.
  double before = Time::time();
  Engine::frame(5.0);
  // 0.3333 / 0.02 = 16.67, so 16 steps run and about 0.0133 s is left.
  EXPECT_EQ(stepper->steps, 16) << "1/3 s of game time holds 16 steps of 0.02 s";
  EXPECT_NEAR(Time::time() - before, 1.0 / 3.0, 1e-6);
  // The rest of that third of a second is carried over to the next frame.
  Engine::frame(0.007);
  // 0.0133 + 0.007 = 0.0203 s, just enough for one more step.
  EXPECT_EQ(stepper->steps, 17);

  // At half speed a second of frames is half a second of game time: 25 steps, each of them
  // 0.02 s of game time.
  Time::setTimeScale(0.5f);
  stepper->steps = 0;
  stepper->lengths.clear();
  frames(60);
  // 60 × 1/60 s × 0.5 = 0.5 s, which is 25 steps; the roughly 0.0003 s left from before is far too
  // little for another.
  EXPECT_EQ(stepper->steps, 25);
  for (float length : stepper->lengths) ASSERT_FLOAT_EQ(length, Time::fixedDeltaTime);

  Time::setTimeScale(1);
  stepper->steps = 0;
  frames(60);
  EXPECT_EQ(stepper->steps, 50) << "a second of frames of 1/60 s runs exactly 50 steps";
  Time::setTimeScale(0);
  frames(60);
  EXPECT_EQ(stepper->steps, 50) << "no step while time stands still";
}

TEST_F(EngineTest, DestroyHappensAtTheEndOfTheFrame) {
  struct Destroyer : Component {
    // A Ref turns empty once its object is gone, which the null check in Update and the assertion
    // after the frame both rely on.
    Ref<GameObject> victim;
    bool seenDuringFrame = false;
    void Update() override {
      if (!victim) return;
      GameObject::Destroy(victim.get());
      seenDuringFrame = GameObject::Find("Victim") != nullptr;
    }
  };
  Destroyer* destroyer = nullptr;
  startScene("Destroy", [&](Scene& scene) {
    destroyer = &scene.createRoot("D").AddComponent<Destroyer>();
    GameObject& victim = scene.createRoot("Victim");
    victim.AddComponent<Recorder>("v");
    destroyer->victim = &victim;
  });
  frames(1);
  EXPECT_TRUE(destroyer->seenDuringFrame) << "a destroyed object lives until the end of the frame";
  EXPECT_EQ(GameObject::Find("Victim"), nullptr);
  EXPECT_FALSE(destroyer->victim);
  EXPECT_EQ(calls.back(), "v.OnDestroy");
  // The object is disabled before it is destroyed, so these two steps end the list in that order.
  EXPECT_EQ(calls[calls.size() - 2], "v.OnDisable");
}

TEST_F(EngineTest, SequenceOfADestroyedOwnerEndsSafelyMidWait) {
  Waiter* waiter = nullptr;
  startScene("Owner", [&](Scene& scene) { waiter = &scene.createRoot("W").AddComponent<Waiter>(); });
  frames(1);
  waiter->StartSequence(waiter->run());
  GameObject::Destroy(&waiter->gameObject());
  frames(1);
  // Counts without naming an owner, because the waiter was freed at the end of that frame and its
  // pointer must not be used again.
  EXPECT_EQ(SequenceScheduler::count(), 0u);
  frames(120);  // would resume into freed memory if the sequence outlived its owner
}

TEST_F(EngineTest, SceneLoadHappensAtEndOfFrameAndSurvivorsStay) {
  struct Loader : Component {
    bool fired = false;
    std::string sceneDuringFrame;
    void Update() override {
      // Asks for the load only once, however often the component is updated.
      if (fired) return;
      fired = true;
      SceneManager::LoadScene("Second");
      sceneDuringFrame = SceneManager::activeSceneName();
    }
  };
  SceneManager::registerScene("Second", [](Scene& scene) { scene.createRoot("SecondRoot").AddComponent<Recorder>("s"); });
  startScene("First", [&](Scene& scene) {
    scene.createRoot("Loader").AddComponent<Loader>();
    GameObject& keeper = scene.createRoot("Keeper");
    keeper.AddComponent<Recorder>("k");
    scene.createRoot("Gone").AddComponent<Recorder>("g");
  });
  GameObject::DontDestroyOnLoad(GameObject::Find("Keeper"));
  // Drops the steps of the first scene's start, so what follows comes from the frame that loads
  // the second scene.
  calls.clear();
  frames(1);
  EXPECT_EQ(SceneManager::activeSceneName(), "Second");
  EXPECT_NE(GameObject::Find("Keeper"), nullptr) << "an object marked to survive stays";
  EXPECT_EQ(GameObject::Find("Gone"), nullptr);
  EXPECT_NE(GameObject::Find("SecondRoot"), nullptr);
  auto has = [](const std::string& call) { return std::find(calls.begin(), calls.end(), call) != calls.end(); };
  EXPECT_TRUE(has("g.OnDestroy"));
  EXPECT_FALSE(has("k.OnDestroy"));
  EXPECT_TRUE(has("s.Awake"));
  EXPECT_FALSE(has("s.Start")) << "the new scene's first-frame steps come in the next frame";
  frames(1);
  EXPECT_TRUE(has("s.Start"));
}

/// Keeps its own object across scene loads as soon as it is created.
class KeepsItself : public Component {
 public:
  // This takes the object out of the scene's list of roots while the engine is still waking them.
  // Going on by position would then skip the root that moved into the gap, which the test below
  // guards against.
  void Awake() override {
    calls.push_back("keeper.Awake");
    GameObject::DontDestroyOnLoad(&gameObject());
  }
};

TEST_F(EngineTest, ARootThatKeepsItselfWhileWakingLeavesTheNextRootsAwake) {
  startScene("Keeping", [](Scene& scene) {
    scene.createRoot("Keeper").AddComponent<KeepsItself>();
    scene.createRoot("Next").AddComponent<Recorder>("next");
    scene.createRoot("Last").AddComponent<Recorder>("last");
  });
  EXPECT_EQ(calls, (std::vector<std::string>{"keeper.Awake", "next.Awake", "next.OnEnable", "last.Awake",
                                             "last.OnEnable"}));
  // Surviving objects belong to a separate persistent scene, not to the one that built them.
  EXPECT_EQ(GameObject::Find("Keeper")->scene(), &SceneManager::persistentScene());
}

TEST_F(EngineTest, QuitStepsRunForActiveComponents) {
  startScene("Quit", [](Scene& scene) {
    scene.createRoot("On").AddComponent<Recorder>("on");
    scene.createRoot("Off", false).AddComponent<Recorder>("off");
  });
  frames(1);
  calls.clear();
  Engine::shutdown();
  ASSERT_FALSE(calls.empty());
  // Quit comes first in the list, before whatever other steps the shutdown brings.
  EXPECT_EQ(calls.front(), "on.Quit");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "off.Quit"), 0);
}

}  // namespace

TEST_F(EngineTest, LaterCallbacksRunAtTheStartOfTheNextFrameNeverInsideTheCall) {
  startScene("Later", [](Scene& scene) { scene.createRoot("R").AddComponent<Recorder>("r"); });
  frames(1);
  calls.clear();
  Engine::runLater([] {
    calls.push_back("later");
    // Posted while the queue is being run, so it belongs to the next frame. Otherwise a callback
    // that keeps posting itself would never let the frame go on.
    Engine::runLater([] { calls.push_back("posted from a callback"); });
  });
  EXPECT_TRUE(calls.empty()) << "a later callback ran inside the call";
  frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"later", "r.Update"})) << "it runs before the frame's steps";
  frames(1);
  EXPECT_EQ(calls.back(), "r.Update");
  EXPECT_EQ(calls[calls.size() - 2], "posted from a callback") << "a callback posted while the queue runs waits a frame";
}
