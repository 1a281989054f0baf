/*
 * Builds the scene that shows a run's result, from the camera down to the action buttons. One
 * helper makes the result rows, and the CanvasFinish component receives their value labels and the
 * two outcome lines, so that it can write into them. The action buttons call back into that
 * component, except the back button, which is handed to BackButton. The score row must exist
 * before buildPlayerBest adds the player's best to it.
 */
#include "scenes/FinishScene.h"

#include "core/BackButton.h"
#include "core/ButtonSounds.h"
#include "core/CanvasFinish.h"
#include "core/CoinsHelper.h"
#include "language/Idioma.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/FrameFitter.h"
#include "scenes/AdsAndConsent.h"
#include "scenes/GameServicesContent.h"
#include "scenes/Palette.h"
#include "scenes/SceneKit.h"

using namespace engine;
using scenekit::Place;

namespace {

Place centred(float x, float y, float width, float height) { return Place::at({0.5f, 0.5f}, {x, y}, {width, height}); }

/// A result row: a translated caption on the left and the value label on the right.
Text& resultRow(GameObject& screen, const std::string& name, const std::string& captionTag, float y, Color valueColor) {
  GameObject& row = scenekit::panel(screen, name + "Row", centred(0, y, 900, 140), palette::kPanelDark, "button");
  // Measured across the 900-wide row, the caption runs from 40 to 558 and the value from 558 to
  // 860: they meet without overlapping and leave 40 units free at each end.
  scenekit::translatedLabel(row, name + "Caption", Place{{0, 0}, {0.62f, 1}, {20, 0}, {-40, 0}, {0.5f, 0.5f}}, captionTag,
                            46, palette::kTextSoft, TextAnchor::MiddleLeft);
  Text& value = scenekit::label(row, name, Place{{0.62f, 0}, {1, 1}, {-20, 0}, {-40, 0}, {0.5f, 0.5f}}, "0", 72,
                                valueColor, TextAnchor::MiddleRight);
  value.bold = true;
  return value;
}

Button& actionButton(GameObject& screen, const std::string& name, const Place& where, const std::string& tag,
                     Color color, int fontSize) {
  Button& button = scenekit::button(screen, name, where, tag, color, palette::kTextOnAccent, "button", fontSize);
  // The caption was made from the tag as plain text; this binds it to the tag's translation.
  // label() is dereferenced unchecked, so the button must have a caption.
  scenekit::translated(*button.label(), tag);
  return button;
}

void buildFinishScene(Scene& scene) {
  scenekit::camera(scene, palette::kNight);
  scene.createRoot("Languages").AddComponent<Idioma>();
  GameObject& canvas = scenekit::layer(scene, "Canvas");
  scenekit::panel(canvas, "Background", Place::fill(), Color::white(), "background");
  GameObject& frame = canvas.addChild("Frame");
  frame.AddComponent<FrameFitter>();
  GameObject& screen = frame.addChild("CanvasFinish");
  screen.transform().stretch();

  scenekit::walletPanel(screen, screen, "PanelCoins", "TextBalance", centred(330, 870, 340, 110));

  Text& title =
      scenekit::translatedLabel(screen, "TextTitle", centred(0, 680, 1000, 200), "results", 110, palette::kAmber);
  title.bold = true;
  title.bestFit = true;
  title.minFontSize = 80;
  CanvasFinish& finish = screen.AddComponent<CanvasFinish>();
  finish.textSuccess = &resultRow(screen, "TextSuccess", "bombs_defused", 420, palette::kText);
  finish.textScore = &resultRow(screen, "TextScore", "points", 250, palette::kAmber);
  // resultRow names its panel after the value label plus "Row", so this lookup depends on the
  // "TextScore" passed just above; the two names must change together.
  buildPlayerBest(*screen.FindChild("TextScoreRow"));
  finish.textCoins = &resultRow(screen, "TextCoins", "coins_earned", 80, palette::kAmber);
  Text& resument = scenekit::label(screen, "TextResument", centred(0, 540, 960, 100), "", 60, palette::kTeal);
  resument.bold = true;
  resument.bestFit = true;
  resument.minFontSize = 40;
  // Replaces the kTeal given to label(), so that argument does not decide the colour seen.
  resument.color = {0.49f, 1, 0.7f, 1};
  // Hidden from the start, like the failed line below: both occupy the same spot, so at most one
  // of them may be active.
  resument.gameObject().SetActive(false);
  finish.textResument = &resument;
  // A failed level's line stands where the completed one would.
  Text& failed = scenekit::label(screen, "TextLevelFailed", centred(0, 540, 960, 100), "", 60, palette::kClockWarning);
  failed.bold = true;
  failed.bestFit = true;
  failed.minFontSize = 40;
  failed.gameObject().SetActive(false);
  finish.textLevelFailed = &failed;

  // The click listeners copy this Ref and use it unchecked, which relies on the buttons and the
  // component belonging to the same screen.
  Ref<CanvasFinish> finishRef(&finish);
  actionButton(screen, "ButtonNext", centred(0, -170, 760, 180), "next", palette::kOrange, 64)
      .onClick.AddListener([finishRef] { finishRef->ButtonNext(); });
  actionButton(screen, "ButtonLeaderBoard", centred(-250, -380, 480, 150), "leaderboard", palette::kTeal, 46)
      .onClick.AddListener([finishRef] { finishRef->openLeaderBoard(); });
  actionButton(screen, "ButtonAchievements", centred(250, -380, 480, 150), "achievements", palette::kTeal, 46)
      .onClick.AddListener([finishRef] { finishRef->openAchivements(); });
  actionButton(screen, "ButtonShare", centred(0, -560, 760, 150), "share", palette::kButtonDark, 52)
      .onClick.AddListener([finishRef] { finishRef->sharePoints(); });
  Button& back = actionButton(screen, "ButtonBack", centred(0, -740, 760, 150), "main_menu", palette::kButtonDark, 52);
  screen.AddComponent<BackButton>().ButtonBack = &back;
  canvas.AddComponent<ButtonSounds>();
  adscontent::addToFinishScene(scene);
}

}  // namespace

// Passes the builder function itself; nothing is built at registration.
void registerFinishScene() { SceneManager::registerScene("FinishScene", buildFinishScene); }
