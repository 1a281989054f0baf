/*
 * Adds the game service's parts to two screens that are built elsewhere: a sign-in area to the
 * main menu, and the best score to the finish screen's score row. Each builder hangs its objects
 * under the parent it is given and stores handles to them in a component, PlayGames or PlayerBest,
 * which works on them from then on.
 */
#include "scenes/GameServicesContent.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/Palette.h"
#include "scenes/SceneKit.h"
#include "services/PlayGames.h"
#include "services/PlayerBest.h"

using namespace engine;
using scenekit::Place;

namespace {

Place centred(float x, float y, float width, float height) { return Place::at({0.5f, 0.5f}, {x, y}, {width, height}); }

Button& roundButton(GameObject& parent, const std::string& name, const Place& where, const std::string& icon) {
  GameObject& object = scenekit::panel(parent, name, where, palette::kButtonDark, "button_round");
  Button& button = object.AddComponent<Button>();
  scenekit::panel(object, "Icon", Place::fill(26), Color::white(), icon);
  return button;
}

}  // namespace

void buildSignInPanel(GameObject& menu) {
  GameObject& services = menu.addChild("PlayGames");
  services.transform().stretch();
  PlayGames& playGames = services.AddComponent<PlayGames>();

  Button& signIn = scenekit::button(services, "ButtonSignIn", centred(0, -790, 560, 130), "sign_in",
                                    palette::kButtonDark, palette::kText, "button", 48);
  scenekit::translated(*signIn.label(), "sign_in");
  // Makes room for the icon: in the 560-wide button the text runs from 125 to 535, and the icon
  // added next from 28 to 112.
  scenekit::place(signIn.label()->gameObject(), Place{{0, 0}, {1, 1}, {50, 0}, {-150, -20}, {0.5f, 0.5f}});
  scenekit::panel(signIn.gameObject(), "Icon", Place::at({0, 0.5f}, {70, 0}, {84, 84}), Color::white(), "leaderboard");
  playGames.buttonSignIn = &signIn.gameObject();

  GameObject& panel = services.addChild("PanelSignIn");
  // Takes the same spot as the sign-in button, since one is shown in place of the other. The two
  // round buttons, 150 wide at -95 and 95, leave 40 units between them.
  scenekit::place(panel, centred(0, -790, 560, 150));
  roundButton(panel, "ButtonLeaderBoard", centred(-95, 0, 150, 150), "leaderboard");
  roundButton(panel, "ButtonArchievements", centred(95, 0, 150, 150), "achievements");
  playGames.panelIsSignIn = &panel;
}

// The row's caption must be named "TextScoreCaption", as resultRow does for "TextScore". Without
// it nothing is moved, and the best is still added.
void buildPlayerBest(GameObject& scoreRow) {
  // The caption moves up to make room for the best under it.
  if (GameObject* caption = scoreRow.FindChild("TextScoreCaption")) {
    // In the 140-high row the caption now takes 56 to 140 and the best 4 to 74. The boxes share 18
    // units, while each text is centred in its own.
    scenekit::place(*caption, Place{{0, 0.4f}, {0.62f, 1}, {20, 0}, {-40, 0}, {0.5f, 0.5f}});
    // Thai lines are tall: a little smaller rather than spill out of the row.
    if (auto* text = caption->GetComponent<Text>()) {
      text->bestFit = true;
      text->minFontSize = 34;
    }
  }
  Text& best = scenekit::label(scoreRow, "TextBest", Place{{0, 0}, {0.62f, 0.5f}, {20, 4}, {-40, 0}, {0.5f, 0.5f}}, "",
                               34, palette::kTextSoft, TextAnchor::MiddleLeft);
  best.bestFit = true;
  best.minFontSize = 24;
  // The mark sits across the row's top edge, 30 units above it and 30 below, with its right end 20
  // units inside the row.
  GameObject& mark = scenekit::panel(scoreRow, "NewBest", Place::at({1, 1}, {-150, 0}, {260, 60}), palette::kAmber,
                                     "button");
  scenekit::panel(mark, "Star", Place::at({0, 0.5f}, {34, 0}, {44, 44}), palette::kTextDark, "star");
  // The text covers 66 to 250 of the mark's 260 units, clear of the star, which covers 12 to 56.
  Text& newBest = scenekit::translatedLabel(mark, "TextNewBest", Place{{0, 0}, {1, 1}, {28, 0}, {-76, -8}, {0.5f, 0.5f}},
                                            "new_best", 32, palette::kTextDark);
  newBest.bold = true;
  newBest.bestFit = true;
  newBest.minFontSize = 22;
  PlayerBest& shown = scoreRow.AddComponent<PlayerBest>();
  shown.textBest = &best;
  shown.markNewBest = &mark;
}
