/*
 * Checks how Gradient recolours vertices, first by handing it plain vertex lists and then through
 * the mesh of an Image on the same object. Each test sets the public fields, runs ModifyVertices
 * or buildMesh and compares exact colours. The blend is measured over the extent of the vertices
 * themselves, so the coordinates in a list decide its expected values.
 */
#include "toolkit/Gradient.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/VertexHelper.h"
#include "tests/support/TestEnvironment.h"

using namespace engine;

namespace {

const Color32 kWhite{255, 255, 255, 255};
const Color32 kBlack{0, 0, 0, 255};
const Color32 kRed{255, 0, 0, 255};
const Color32 kGrey{127, 127, 127, 255};

// Red is neither end colour of the fixture's gradient, so a vertex that was left alone is easy to
// tell from a blended one.
UIVertex at(float x, float y) { return {{x, y, 0}, kRed, {0.25f, 0.75f}}; }

class GradientTest : public KraspTest {
 protected:
  void SetUp() override {
    KraspTest::SetUp();
    SceneManager::registerScene("Effect", [this](Scene& scene) {
      GameObject& object = scene.createRoot("Element");
      image_ = &object.AddComponent<Image>();
      image_->color = {1, 0, 0, 1};
      gradient_ = &object.AddComponent<Gradient>();
      gradient_->StartColor = kWhite;
      gradient_->EndColor = kBlack;
    });
    // The scene callback runs during this start and fills image_ and gradient_, so they are null
    // before it.
    Engine::start("Effect");
  }

  Image* image_ = nullptr;
  Gradient* gradient_ = nullptr;
};

TEST_F(GradientTest, VerticalRunsFromEndAtTheBottomToStartAtTheTop) {
  std::vector<UIVertex> list{at(0, 100), at(0, 50), at(0, 0), at(40, 100)};
  gradient_->ModifyVertices(list);
  EXPECT_EQ(list[0].color, kWhite) << "top";
  EXPECT_EQ(list[1].color, kGrey) << "half-way: 127.5 truncated";
  EXPECT_EQ(list[2].color, kBlack) << "bottom";
  EXPECT_EQ(list[3].color, kWhite);
  EXPECT_EQ(list[1].position, (Vector3{0, 50, 0})) << "positions stay";
  EXPECT_EQ(list[1].uv0, (Vector2{0.25f, 0.75f})) << "other data stays";
}

// The expected colours equal the vertical position less the offset, held at 0: the top gives 1 -
// 0.5 = 0.5, which is grey, the middle gives 0, and the bottom would be -0.5 and stays black.
TEST_F(GradientTest, OffsetShiftsTheBlend) {
  gradient_->Offset = 0.5f;
  std::vector<UIVertex> list{at(0, 100), at(0, 50), at(0, 0)};
  gradient_->ModifyVertices(list);
  EXPECT_EQ(list[0].color, kGrey) << "top";
  EXPECT_EQ(list[1].color, kBlack) << "middle";
  EXPECT_EQ(list[2].color, kBlack) << "bottom";
}

// The range is -20 to 80, so x = 30 is half-way. Each channel blends by itself, alpha included:
// 200 to 0 gives 100, 0 to 255 gives 127.5 cut to 127, and 255 to 55 gives 155.
TEST_F(GradientTest, HorizontalRunsFromStartOnTheLeft) {
  gradient_->GradientType = Gradient::Type::Horizontal;
  gradient_->StartColor = {200, 0, 100, 255};
  gradient_->EndColor = {0, 255, 0, 55};
  std::vector<UIVertex> list{at(-20, 5), at(30, 5), at(80, 0)};
  gradient_->ModifyVertices(list);
  EXPECT_EQ(list[0].color, (Color32{200, 0, 100, 255}));
  EXPECT_EQ(list[1].color, (Color32{100, 127, 50, 155}));
  EXPECT_EQ(list[2].color, (Color32{0, 255, 0, 55}));
}

TEST_F(GradientTest, NoVerticesOrNoRangeLeaveTheMeshAsItWas) {
  std::vector<UIVertex> none;
  gradient_->ModifyVertices(none);
  EXPECT_TRUE(none.empty());
  // Both vertices share y = 10, so the vertical extent is zero and there is nothing to divide by,
  // although they differ in x.
  std::vector<UIVertex> flat{at(0, 10), at(50, 10)};
  gradient_->ModifyVertices(flat);
  EXPECT_EQ(flat[0].color, kRed);
  EXPECT_EQ(flat[1].color, kRed);
}

TEST_F(GradientTest, ColoursTheImagesMeshWhileActive) {
  VertexHelper mesh;
  image_->buildMesh(mesh, {0, 0, 200, 100});
  ASSERT_EQ(mesh.currentIndexCount(), 6);
  for (const UIVertex& v : mesh.vertices()) {
    EXPECT_EQ(v.color, v.position.y > 50 ? kWhite : kBlack) << "vertex at y " << v.position.y;
  }
  // With the effect disabled the image's own red shows through, and a direct ModifyVertices call
  // leaves its list alone too.
  gradient_->setEnabled(false);
  image_->buildMesh(mesh, {0, 0, 200, 100});
  for (const UIVertex& v : mesh.vertices()) EXPECT_EQ(v.color, kRed) << "an inactive effect changes nothing";
  std::vector<UIVertex> list{at(0, 100), at(0, 0)};
  gradient_->ModifyVertices(list);
  EXPECT_EQ(list[0].color, kRed);
}

}  // namespace
