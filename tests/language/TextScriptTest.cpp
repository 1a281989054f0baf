#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "language/TextScript.h"
#include "language/TextScriptNew.h"
#include "platform/base/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Text.h"
#include "tests/language/LanguageFixture.h"

using namespace engine;

namespace {

class TextScriptTest : public LanguageFixture {
 protected:
  void SetUp() override {
    LanguageFixture::SetUp();
    writeResource("tag\ten\none\tOne\nthree\tThree\nbomb\tD\xC3\xA9" "fuse la bombe\n");
  }

  /// Loads a scene holding one root "Root" that `build` fills in.
  static GameObject& load(const std::function<void(GameObject&)>& build) {
    SceneManager::registerScene("Labels", [build](Scene& scene) { build(scene.createRoot("Root")); });
    Engine::start("Labels");
    return *GameObject::Find("Root");
  }

  static std::vector<std::string> warnings() {
    std::vector<std::string> found;
    for (const auto& entry : Debug::entries()) {
      if (entry.severity == LogSeverity::Warning) found.push_back(entry.text);
    }
    return found;
  }
};

TEST_F(TextScriptTest, ShowsTheTranslationWhenShownInCapitalsWhenAsked) {
  GameObject& root = load([](GameObject& object) {
    GameObject& plain = object.addChild("Plain");
    plain.AddComponent<Text>();
    plain.AddComponent<TextScript>().tagName = "bomb";
    GameObject& capitals = object.addChild("Capitals");
    capitals.AddComponent<Text>();
    auto& script = capitals.AddComponent<TextScript>();
    script.tagName = "bomb";
    script.mayusculas = true;
    GameObject& missing = object.addChild("Missing");
    missing.AddComponent<Text>();
    auto& untranslated = missing.AddComponent<TextScript>();
    untranslated.tagName = "no_such_tag";
    untranslated.mayusculas = true;
  });
  EXPECT_EQ(root.FindChild("Plain")->GetComponent<Text>()->text, "D\xC3\xA9" "fuse la bombe");
  EXPECT_EQ(root.FindChild("Capitals")->GetComponent<Text>()->text, "D\xC3\x89" "FUSE LA BOMBE");
  EXPECT_EQ(root.FindChild("Missing")->GetComponent<Text>()->text, "NO_SUCH_TAG");
  EXPECT_TRUE(warnings().empty());
}

TEST_F(TextScriptTest, EmptyTagIsReportedAndLeavesTheLabel) {
  GameObject& root = load([](GameObject& object) {
    GameObject& single = object.addChild("ButtonShare");
    single.AddComponent<Text>().text = "old";
    single.AddComponent<TextScript>();
    GameObject& joined = object.addChild("Subtitle");
    joined.AddComponent<Text>().text = "old too";
    joined.AddComponent<TextScriptNew>();
  });
  EXPECT_EQ(root.FindChild("ButtonShare")->GetComponent<Text>()->text, "old");
  EXPECT_EQ(root.FindChild("Subtitle")->GetComponent<Text>()->text, "old too");
  EXPECT_EQ(warnings(), (std::vector<std::string>{"idioma tagName == \"\" ButtonShare",
                                                  "idioma tagName == \"\" Subtitle"}));
}

TEST_F(TextScriptTest, JoinsSeveralTagsWithSpaces) {
  struct Case {
    std::vector<std::string> tags;
    bool capitals;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {{"one", "", "three"}, false, "One  Three"},
      {{"one", "", "three"}, true, "ONE  THREE"},
      {{"", "one", ""}, false, "One"},
      {{"three", "unknown"}, false, "Three unknown"},
      {{""}, false, ""},
  };
  GameObject& root = load([&cases](GameObject& object) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
      GameObject& label = object.addChild("Label" + std::to_string(i));
      label.AddComponent<Text>().text = "before";
      auto& script = label.AddComponent<TextScriptNew>();
      script.tagsName = cases[i].tags;
      script.mayusculas = cases[i].capitals;
    }
  });
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(root.FindChild("Label" + std::to_string(i))->GetComponent<Text>()->text, cases[i].shown) << i;
  }
}

TEST_F(TextScriptTest, LabelIsOwnElseFirstAmongActiveChildren) {
  GameObject& root = load([](GameObject& object) {
    GameObject& own = object.addChild("Own");
    own.AddComponent<Text>();
    own.AddComponent<TextScript>().tagName = "one";
    own.addChild("Child").AddComponent<Text>().text = "child";

    GameObject& parent = object.addChild("Parent");
    parent.AddComponent<TextScript>().tagName = "one";
    parent.addChild("Hidden", false).AddComponent<Text>().text = "hidden";
    parent.addChild("Frame").addChild("Label").AddComponent<Text>().text = "label";
    parent.addChild("Second").AddComponent<Text>().text = "second";

    GameObject& onlyHidden = object.addChild("OnlyHidden");
    onlyHidden.AddComponent<TextScript>().tagName = "one";
    onlyHidden.addChild("Label", false).AddComponent<Text>().text = "untouched";
  });
  EXPECT_EQ(root.FindChild("Own")->GetComponent<Text>()->text, "One");
  EXPECT_EQ(root.FindChild("Own/Child")->GetComponent<Text>()->text, "child");
  EXPECT_EQ(root.FindChild("Parent/Hidden")->GetComponent<Text>()->text, "hidden");
  EXPECT_EQ(root.FindChild("Parent/Frame/Label")->GetComponent<Text>()->text, "One");
  EXPECT_EQ(root.FindChild("Parent/Second")->GetComponent<Text>()->text, "second");
  EXPECT_EQ(root.FindChild("OnlyHidden/Label")->GetComponent<Text>()->text, "untouched");
  EXPECT_TRUE(warnings().empty()) << "a missing label is ignored silently";
}

TEST_F(TextScriptTest, TagSetByCodeAppearsWhenShownOrRefreshed) {
  GameObject& root = load([](GameObject& object) {
    GameObject& item = object.addChild("Item", false);
    item.AddComponent<Text>();
    item.AddComponent<TextScript>();
  });
  GameObject& item = *root.FindChild("Item");
  auto* script = item.GetComponent<TextScript>();
  script->tagName = "one";
  item.SetActive(true);
  EXPECT_EQ(item.GetComponent<Text>()->text, "One");
  script->tagName = "three";
  EXPECT_EQ(item.GetComponent<Text>()->text, "One");
  script->setLenguage();
  EXPECT_EQ(item.GetComponent<Text>()->text, "Three");
}

}  // namespace
