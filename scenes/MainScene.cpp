/*
 * Builds the main scene: one controller object with the game's logic, and one canvas whose frame
 * holds three screen groups, the menu, the level ladder and the round. Buttons reach the logic
 * through listeners that copy a Ref to GameControl or CanvasGame, and those components get handles
 * to the objects they change. Several parts find each other by object name, so names count as much
 * as types here. The order of building matters too: later siblings are drawn over earlier ones,
 * and the last steps look up objects that the earlier ones made.
 */
#include "scenes/MainScene.h"

#include <string>

#include "core/AnswerTextColour.h"
#include "core/App.h"
#include "core/ButtonSounds.h"
#include "core/CanvasGame.h"
#include "core/CanvasSelectGame.h"
#include "core/CharredBomb.h"
#include "core/ClockWarning.h"
#include "core/CoinsHelper.h"
#include "core/DefuseGlow.h"
#include "core/ExplosionEffect.h"
#include "core/GameControl.h"
#include "core/GameControlPrefs.h"
#include "core/LockedLevelHint.h"
#include "language/Idioma.h"
#include "language/TextToSpeechOrvel.h"
#include "platform/engine/SceneManager.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/FrameFitter.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/ScrollRect.h"
#include "promotion/ReadMoreGames.h"
#include "scenes/AdsAndConsent.h"
#include "scenes/DialogFrame.h"
#include "scenes/GameServicesContent.h"
#include "scenes/MenuDialogs.h"
#include "scenes/MenuDropdown.h"
#include "scenes/Palette.h"
#include "scenes/PromotionDialogs.h"
#include "scenes/SceneKit.h"
#include "toolkit/appear.h"

using namespace engine;
using scenekit::Place;

namespace {

/// A centred element of the 1080 x 1920 frame: `x`, `y` from the frame's centre.
Place centred(float x, float y, float width, float height) { return Place::at({0.5f, 0.5f}, {x, y}, {width, height}); }

/// A screen group spanning the frame, created hidden unless asked.
GameObject& group(GameObject& frame, const std::string& name, bool active = false) {
  GameObject& screen = frame.addChild(name, active);
  screen.transform().stretch();
  return screen;
}

// The inset around the icon is fixed, so the icon shrinks faster than its button: a 130-unit
// button shows it 74 wide, the 84-unit report button only 28.
Button& iconButton(GameObject& parent, const std::string& name, const Place& where, const std::string& icon) {
  GameObject& object = scenekit::panel(parent, name, where, palette::kButtonDark, "button_round");
  Button& button = object.AddComponent<Button>();
  // buildRound finds the sound button's picture by the name "Icon", so the name must stay.
  scenekit::panel(object, "Icon", Place::fill(28), Color::white(), icon);
  return button;
}

/// Makes `object` slide into its place from `distance` away whenever its screen is shown.
void slideIn(GameObject& object, Vector3 distance, float delay) {
  appear& slide = object.AddComponent<appear>();
  slide.distance = distance;
  slide.delay = delay;
}

Button& modeButton(GameObject& menu, const std::string& name, float y, const std::string& tag,
                   const std::string& descriptionTag, Color color, float slideFrom, float delay) {
  Button& button = scenekit::button(menu, name, centred(0, y, 760, 170), tag, color, palette::kTextOnAccent, "button", 64);
  if (Text* label = button.label()) {
    label->bold = true;
    scenekit::translated(*label, tag);
  }
  // With y = -30 the button spans -115 to 55 and the description -185 to -115, right under it. The
  // next button, at -290, begins at -205, which leaves 20 units between the two modes.
  Text& description = scenekit::translatedLabel(menu, name + "Description", centred(0, y - 120, 900, 70),
                                                descriptionTag, 38, palette::kTextSoft);
  // Thai lines are tall: the description shrinks a little rather than spill onto the button.
  description.bestFit = true;
  description.minFontSize = 28;
  slideIn(button.gameObject(), {slideFrom, 0, 0}, delay);
  // Same distance and delay as the button, so that the pair moves as one piece.
  slideIn(description.gameObject(), {slideFrom, 0, 0}, delay);
  return button;
}

void buildMainMenu(GameObject& frame, GameControl& flow) {
  // The one screen group created active, so the scene opens on the menu.
  GameObject& menu = group(frame, "CanvasMainMenu", true);
  // Plain label() rather than translatedLabel(): the title is the same in each language.
  Text& title = scenekit::label(menu, "TextTitle", centred(0, 700, 1000, 260), "Krasp", 210, palette::kAmber);
  title.bold = true;
  slideIn(title.gameObject(), {0, 500, 0}, 0);
  scenekit::translatedLabel(menu, "TextSubtitle", centred(0, 540, 960, 120), "menu_subtitle", 44, palette::kText);
  // Clear of the subtitle above and, by a finger's breadth, of the first mode button below.
  scenekit::panel(menu, "ImageLogo", centred(0, 280, 380, 340), Color::white(), "bomb").GetComponent<Image>()->preserveAspect =
      true;

  Ref<GameControl> control(&flow);
  // The mode buttons come in one after another from alternate sides: the sign of the 1200 picks
  // the side, and each delay is 0.05 more than the one before.
  modeButton(menu, "ButtonMode10", -30, "10_bombs", "mode_10_desc", palette::kOrange, -1200, 0.05f)
      .onClick.AddListener([control] { control->startGame(GameControlPrefs::MODE_10); });
  modeButton(menu, "ButtonModeKrasp", -290, "mode_krasp", "mode_krasp_desc", palette::kRedButton, 1200, 0.1f)
      .onClick.AddListener([control] { control->startGame(GameControlPrefs::MODE_KRASP); });
  // Unlike the two modes above, this starts no game: it switches to the ladder, where a level
  // button does that.
  modeButton(menu, "ButtonLevels", -550, "levels", "levels_desc", palette::kTeal, -1200, 0.15f)
      .onClick.AddListener([control] { control->setActiveCanvas(GameControl::CANVAS_SELECT_LEVEL); });

  // The menu's wallet sits on the menu itself, which also times the menu's toasts.
  scenekit::walletPanel(menu, menu, "PanelCoins", "TextCoins", centred(330, 870, 340, 110));
  buildSignInPanel(menu);
}

void buildLevelSelection(GameObject& frame, GameControl& flow) {
  GameObject& selection = group(frame, "CanvasSelectGame");
  CanvasSelectGame& ladder = selection.AddComponent<CanvasSelectGame>();
  Text& chooseLevel = scenekit::translatedLabel(selection, "TextChooseLevel", centred(0, 860, 760, 120), "choose_level",
                                                70, palette::kText);
  chooseLevel.bold = true;
  chooseLevel.bestFit = true;
  chooseLevel.minFontSize = 48;
  // Two lines in most languages, between the title and the top of the ladder.
  Text& hint = scenekit::translatedLabel(selection, "TextLevelsHint", centred(0, 760, 960, 80), "bombs_to_defuse", 36,
                                         palette::kTextSoft);
  hint.bestFit = true;
  hint.minFontSize = 28;
  Ref<GameControl> control(&flow);
  iconButton(selection, "ButtonBackMenu", centred(-440, 860, 130, 130), "back")
      .onClick.AddListener([control] { control->setActiveCanvas(GameControl::CANVAS_MAINMENU); });

  GameObject& view = scenekit::panel(selection, "ScrollView", centred(0, -50, 1000, 1540), palette::kPanelDark);
  ScrollRect& scroll = view.AddComponent<ScrollRect>();
  GameObject& content = view.addChild("ContentScroll");
  // 13 rows of 3 buttons give levels 1 to 39. The content is 13 * 260 = 3380 units high and the
  // view 1540, so the ladder has to scroll.
  constexpr int kRows = 13;
  constexpr float kRowHeight = 260;
  // Anchored and pivoted at the top edge, so the content hangs down from there, the first row is
  // in view at the start, and more rows only lengthen it downwards.
  scenekit::place(content, {{0, 1}, {1, 1}, {0, 0}, {0, kRows * kRowHeight}, {0.5f, 1}});
  scroll.content = &content;
  ladder.contentScroll = &content;
  for (int row = 0; row < kRows; ++row) {
    GameObject& line = content.addChild("Row" + std::to_string(row + 1));
    // The offset is that of the row's centre below the content's top: -130 for the first row and
    // -3250 for the last, whose lower edge then falls on the content's end at -3380.
    scenekit::place(line, {{0.5f, 1}, {0.5f, 1}, {0, -(kRowHeight / 2 + row * kRowHeight)}, {1000, kRowHeight}, {0.5f, 0.5f}});
    for (int column = 0; column < 3; ++column) {
      // Levels count from 1, left to right and then down: row 2, column 1 gives 2 * 3 + 1 + 1 = 8.
      int level = row * 3 + column + 1;
      Button& button = scenekit::button(line, "ButtonLevel" + std::to_string(level),
                                        centred(-320.0f + 320.0f * static_cast<float>(column), 0, 280, 220),
                                        std::to_string(level), palette::kTeal, Color::white(), "button", 96);
      if (Text* label = button.label()) label->bold = true;
      // Locked levels show their number half transparent: a dark look keeps it readable.
      button.colors.disabledColor = {0.3f, 0.35f, 0.4f, 1};
      // level is captured by value, since the listener runs long after this loop has moved on.
      button.onClick.AddListener([control, level] { control->startGameLevel(level); });
      // A locked level tells how many bombs it will ask for: a bomb and "× k".
      GameObject& needs = button.gameObject().addChild("BombsNeeded", false);
      scenekit::place(needs, Place::at({0.5f, 0}, {0, 26}, {150, 40}));
      scenekit::panel(needs, "ImageBomb", Place::at({0, 0.5f}, {20, 0}, {36, 36}), palette::kTextSoft, "bomb_badge")
          .GetComponent<Image>()
          ->preserveAspect = true;
      Text& count = scenekit::label(needs, "TextBombs", Place{{0, 0}, {1, 1}, {22, 0}, {-44, 0}, {0.5f, 0.5f}},
                                    "\u00d7 " + std::to_string(level), 30, palette::kTextSoft, TextAnchor::MiddleLeft);
      count.wrap = false;
      button.gameObject().AddComponent<LockedLevelHint>().hint = &needs;
      // Appended in level order, so index i holds level i + 1. Any change to the loops must keep
      // that order.
      ladder.buttons.emplace_back(&button);
    }
  }
}

// position runs from 0 to 3 and picks the wire colour; it also ends the object's name, by which
// buildMainScene finds the button again. y is the button's centre in the frame.
Button& answerButton(GameObject& round, int position, float y) {
  // Blue, yellow, red, green: the same order as the wire tables and the answer fields in
  // buildRound, so that button i belongs to wire i.
  static const char* const kShapes[] = {"shape_blue", "shape_yellow", "shape_red", "shape_green"};
  GameObject& object =
      scenekit::panel(round, "ButtonAnswer" + std::to_string(position), centred(110, y, 820, 150), Color::white(),
                      kShapes[position]);
  Button& button = object.AddComponent<Button>();
  // A wire that cannot be cut yet (or any more) stays opaque, just a little dimmer.
  button.colors.disabledColor = {0.86f, 0.88f, 0.92f, 1};
  AnswerTextColour& readable = object.AddComponent<AnswerTextColour>();
  // The component gets both dark colours that the labels start with, so that it can put them back
  // after a change.
  readable.onLight = palette::kTextDark;
  readable.keyOnLight = palette::kTextSoftDark;
  // The answer keeps clear of the wire's plug on the left and, on the right, of the key
  // digit and of the defused look's check mark, which share the button's end.
  Text& text = scenekit::label(object, "Text", Place{{0, 0}, {1, 1}, {22, 0}, {-275, -20}, {0.5f, 0.5f}}, "", 44,
                               palette::kTextDark);
  // The box is 545 by 130 units, so a long answer shrinks from 44 down to 22 to fit it.
  text.bestFit = true;
  text.minFontSize = 22;
  // The digit shown is one more than the position, matching the key that buildRound assigns to the
  // same button.
  readable.keyLabel = &scenekit::label(object, "TextKey", Place::at({1, 0.5f}, {-44, 0}, {60, 60}),
                                       std::to_string(position + 1), 34, palette::kTextSoftDark);
  return button;
}

void buildExitDialog(GameObject& round, CanvasGame& game) {
  // Created hidden; the pause button's listener shows it, and both answers hide it again.
  GameObject& dialog = round.addChild("DialogExit", false);
  dialog.transform().stretch();
  game.dialogExit = &dialog;
  Image& backdrop = dialog.AddComponent<Image>();
  backdrop.color = palette::kPauseBackdrop;
  // The backdrop spans the frame and takes the presses, so the wires cannot be cut behind the open
  // dialog.
  backdrop.raycastTarget = true;
  GameObject& panel = scenekit::panel(dialog, "ImageBackground", centred(0, 0, 900, 620), Color::white(), "panel");
  Text& title = scenekit::translatedLabel(panel, "TextTitle", Place::at({0.5f, 1}, {0, -90}, {820, 110}), "exit_title",
                                          60, palette::kTextDark);
  title.bold = true;
  title.bestFit = true;
  title.minFontSize = 40;
  scenekit::translatedLabel(panel, "TextMessage", Place::at({0.5f, 0.5f}, {0, 40}, {800, 160}), "exit_message", 42,
                            palette::kTextSoftDark);
  GameObject& buttons = panel.addChild("Buttons");
  scenekit::place(buttons, Place::at({0.5f, 0}, {0, 120}, {820, 160}));
  // Both listeners below copy these Refs, because the local references end with this function
  // while the buttons live on.
  Ref<CanvasGame> roundRef(&game);
  Ref<GameObject> dialogRef(&dialog);
  Button& yes = scenekit::button(buttons, "ButtonExitYes", centred(-210, 0, 370, 140), "yes", palette::kRedButton,
                                 palette::kTextOnAccent, "button");
  scenekit::translated(*yes.label(), "yes");
  // The dialog is hidden before the round is left, so it is not still open when the round is shown
  // again.
  yes.onClick.AddListener([roundRef, dialogRef] {
    dialogRef->SetActive(false);
    roundRef->buttonClickDialogExit();
  });
  Button& no = scenekit::button(buttons, "ButtonExitNo", centred(210, 0, 370, 140), "no", palette::kTeal,
                                palette::kTextOnAccent, "button");
  scenekit::translated(*no.label(), "no");
  // The counterpart of the pause listener in buildRound, which shows the dialog and calls pause().
  // Both steps have to be undone here, or the round would stay paused with nothing on screen to
  // resume it.
  no.onClick.AddListener([roundRef, dialogRef] {
    dialogRef->SetActive(false);
    roundRef->quitPause();
  });
}

void buildRound(GameObject& frame, GameControl& flow) {
  GameObject& round = group(frame, "CanvasGame");
  CanvasGame& game = round.AddComponent<CanvasGame>();
  // The round needs the flow as well as the reverse: buildMainScene gives GameControl its handle
  // to this screen once it is built.
  game.gameControl = &flow;
  game.velocityPoints = 2.5f;  // canvas units per frame: the points rise for about a quarter second
  round.AddComponent<AudioSource>().clip = "cut";

  Ref<CanvasGame> control(&game);
  Button& pause = iconButton(round, "ButtonPause", centred(-440, 870, 120, 120), "pause");
  Button& sound = iconButton(round, "ButtonSound", centred(440, 870, 120, 120), "sound_off");
  sound.onClick.AddListener([control] { control->buttonClickChangeSound(); });
  // Points at the picture inside the button, not at the round button image, so a change of sprite
  // leaves the button's own shape alone. Neither lookup is checked, so iconButton must go on
  // making an "Icon" with an Image.
  game.imageSO = sound.gameObject().FindChild("Icon")->GetComponent<Image>();
  game.spriteSo.name = "sound_on";
  game.spriteNoSo.name = "sound_off";
  Text& info = scenekit::label(round, "TextInfo", centred(0, 870, 640, 100), "", 56, palette::kAmber);
  info.bold = true;
  info.bestFit = true;
  info.minFontSize = 40;
  game.textInfo = &info;

  GameObject& levelPanel = scenekit::panel(round, "PanelLevel", centred(-265, 755, 480, 100), palette::kPanelDark, "button");
  Text& levelCaption = scenekit::translatedLabel(levelPanel, "TextLevelCaption",
                                                 Place{{0, 0}, {0.52f, 1}, {10, 0}, {0, 0}, {0.5f, 0.5f}}, "bomb", 40,
                                                 palette::kTextSoft, TextAnchor::MiddleRight);
  levelCaption.bestFit = true;
  levelCaption.minFontSize = 28;
  // The panel is split by anchors: caption up to 52 per cent, bomb number up to 76, total in the
  // rest. Widening one part means moving its neighbour's anchor too.
  Text& level = scenekit::label(levelPanel, "TextLevel", Place{{0.52f, 0}, {0.76f, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}}, "1",
                                54, palette::kText, TextAnchor::MiddleCenter);
  level.bold = true;
  game.textLevel = &level;
  // In a level round, how many bombs the level asks for, beside the bomb number.
  Text& total = scenekit::label(levelPanel, "TextLevelTotal", Place{{0.76f, 0}, {1, 1}, {-10, 0}, {-20, 0}, {0.5f, 0.5f}},
                                "", 40, palette::kTextSoft, TextAnchor::MiddleLeft);
  total.wrap = false;
  game.textLevelTotal = &total;
  GameObject& scorePanel = scenekit::panel(round, "PanelScore", centred(265, 755, 480, 100), palette::kPanelDark, "button");
  Text& scoreCaption =
      scenekit::translatedLabel(scorePanel, "TextScoreCaption", Place{{0, 0}, {0.5f, 1}, {10, 0}, {0, 0}, {0.5f, 0.5f}},
                                "score", 40, palette::kTextSoft, TextAnchor::MiddleRight);
  // "Punktestand" and the like are one long word: smaller rather than cut.
  scoreCaption.bestFit = true;
  scoreCaption.minFontSize = 28;
  Text& score = scenekit::label(scorePanel, "TextScore", Place{{0.5f, 0}, {1, 1}, {0, 0}, {-20, 0}, {0.5f, 0.5f}}, "0", 54,
                                palette::kAmber, TextAnchor::MiddleCenter);
  score.bold = true;
  game.textScore = &score;

  GameObject& questionPanel = scenekit::panel(round, "PanelQuestion", centred(0, 545, 1010, 300), Color::white(), "panel");
  Text& question = scenekit::label(questionPanel, "TextQuestion", Place::fill(30), "", 54, palette::kTextDark);
  question.bestFit = true;
  question.minFontSize = 26;
  game.textQuestion = &question;
  iconButton(questionPanel, "ButtonReportQuestion", Place::at({1, 1}, {-10, -10}, {84, 84}), "report")
      .onClick.AddListener([flowRef = Ref<GameControl>(&flow)] { flowRef->sendQuestion(); });

  // Everything drawn on or around the bomb goes under this one object, so CanvasGame can handle it
  // as a group through a single handle.
  GameObject& wires = round.addChild("BombaAmbCables");
  wires.transform().stretch();
  game.bombaAmbCables = &wires;
  // The children are added in drawing order: the shadow under the bomb, then the charred bomb, the
  // clock and the wires, and the burst last, over all of them.
  game.imageSonbra = scenekit::panel(wires, "ImageSonbra", centred(-300, -40, 480, 100), Color::white(), "bomb_shadow")
                         .GetComponent<Image>();
  GameObject& bombObject = scenekit::panel(wires, "Bomb", centred(-300, 183, 480, 446), Color::white(), "bomb");
  game.bomb = bombObject.GetComponent<Image>();
  // Same place, size and picture as the intact bomb, only tinted, so that swapping one for the
  // other does not make the bomb jump.
  GameObject& charredObject =
      scenekit::panel(wires, "BombCharred", centred(-300, 183, 480, 446), palette::kCharred, "bomb");
  charredObject.SetActive(false);
  // Sits on the group rather than on either picture, so hiding one of the pictures does not switch
  // the component off.
  CharredBomb& charred = wires.AddComponent<CharredBomb>();
  charred.bomb = game.bomb;
  charred.charred = charredObject.GetComponent<Image>();
  // The clock sits on the bomb's display but is not part of the bomb, so that it still
  // reads 00:00:00 while the bomb goes off, and then on the charred bomb.
  Text& time = scenekit::label(wires, "TextTime", centred(-300, 166, 257, 86), "00:20:00", 50, palette::kAmber);
  time.bold = true;
  // The digits must stay on one line; with wrapping off, bestFit is what makes them fit the
  // display.
  time.wrap = false;
  time.bestFit = true;
  ClockWarning& warning = time.gameObject().AddComponent<ClockWarning>();
  warning.round = &game;
  // The same colour the label was created with, so the clock starts in its normal look.
  warning.normalColor = palette::kAmber;
  warning.warningColor = palette::kClockWarning;
  game.textTime = &time;
  static const char* const kWires[] = {"ThreadBlue", "ThreadYellow", "ThreadRed", "ThreadGreen"};
  static const char* const kWirePictures[] = {"wire_blue", "wire_yellow", "wire_red", "wire_green"};
  // Addresses of the round's fields, in the same order as the two name tables, so the loop can
  // fill field i from entry i. A reordered table would attach a wire to the wrong answer.
  Ref<Image>* threads[] = {&game.threadBlue, &game.threadYellow, &game.threadRed, &game.threadGreen};
  // Drawn back to front, green first: each wire crosses the runs of the ones below it.
  for (int i = 3; i >= 0; --i) {
    *threads[i] = scenekit::panel(wires, kWires[i], centred(-380, -410, 160, 700), Color::white(), kWirePictures[i])
                      .GetComponent<Image>();
  }
  // Hidden until an explosion, with its sound source and effect already in place. The effect gets
  // the whole round as its shake target, so the panels and buttons move too, not just the picture.
  GameObject& burst = scenekit::panel(wires, "KraspEfect", centred(-200, 183, 760, 760), Color::white(), "KraspEfect");
  burst.AddComponent<AudioSource>().clip = "explosion";
  burst.AddComponent<ExplosionEffect>().shakeTarget = &round;
  burst.SetActive(false);
  game.kraspEfect = burst.GetComponent<Image>();

  // Centred where the first answer button will be and larger than it, by 100 units in width and 60
  // in height, so a rim shows around it. Being added before the buttons, the glow is drawn behind
  // them.
  GameObject& glow = scenekit::panel(round, "DefuseGlow", centred(110, -180, 920, 210), Color::white(), "defuse_glow");
  glow.SetActive(false);
  DefuseGlow& defuseGlow = round.AddComponent<DefuseGlow>();
  defuseGlow.round = &game;
  defuseGlow.glow = glow.GetComponent<Image>();

  Ref<Button>* answers[] = {&game.buttonAnswer0, &game.buttonAnswer1, &game.buttonAnswer2, &game.buttonAnswer3};
  // The centres are -180, -360, -540 and -720; with buttons 150 high that leaves 30 units between
  // neighbours.
  for (int i = 0; i < 4; ++i) {
    Button& button = answerButton(round, i, -180.0f - 180.0f * static_cast<float>(i));
    // validate() gets the position counted from 0, as text, while the key below counts from 1: the
    // third button sends "2" and answers to key 3.
    std::string position = std::to_string(i);
    button.onClick.AddListener([control, position] { control->validate(position); });
    *answers[i] = &button;
    // On the desktop the keys 1 to 4 cut the wires as a click on their buttons would.
    button.gameObject().AddComponent<KeyShortcut>().key = std::to_string(i + 1);
  }
  // These four names repeat kShapes in answerButton, the pictures the buttons start with; a
  // renamed picture has to change in both places.
  game.imageShapeBlue.name = "shape_blue";
  game.imageShapeYellow.name = "shape_yellow";
  game.imageShapeRed.name = "shape_red";
  game.imageShapeGreen.name = "shape_green";
  game.imageShapeCorrect.name = "shape_cut";
  game.imageShapeIncorrect.name = "shape_fatal";
  game.imageCorrectBlue.name = "correct_blue";
  game.imageCorrectYellow.name = "correct_yellow";
  game.imageCorrectRed.name = "correct_red";
  game.imageCorrectGreen.name = "correct_green";

  // The captions of both helps come from the round's own price fields, so the number shown cannot
  // drift from a separate copy. They are read once, here, so a price changed later would need the
  // caption set again.
  Button& cut = scenekit::button(round, "ButtonCut", centred(290, 300, 380, 140), std::to_string(game.priceCut),
                                 palette::kButtonDark, palette::kText, "button", 48);
  scenekit::panel(cut.gameObject(), "Icon", Place::at({0, 0.5f}, {70, 0}, {96, 96}), Color::white(), "scissors");
  Button& seconds = scenekit::button(round, "ButtonMesSegons", centred(290, 120, 380, 140),
                                     std::to_string(game.priceMesSegons), palette::kButtonDark, palette::kText, "button", 48);
  scenekit::panel(seconds.gameObject(), "Icon", Place::at({0, 0.5f}, {70, 0}, {96, 96}), Color::white(), "more_seconds");
  cut.onClick.AddListener([control] { control->buttonClickCut(); });
  seconds.onClick.AddListener([control] { control->buttonClickMesSegons(); });
  // A second wallet beside the one in the menu, because the menu's is hidden with its screen
  // during a round. Its objects have names of their own.
  scenekit::walletPanel(round, round, "PanelCoinsRound", "TextCoinsRound", centred(290, -30, 300, 90));
  for (Button* help : {&cut, &seconds}) {
    if (Text* price = help->label()) {
      price->alignment = TextAnchor::MiddleRight;
      // The coin is a child of the price label and hangs from its right edge, so it follows the
      // label when that is placed below.
      scenekit::panel(price->gameObject(), "Coin", Place::at({1, 0.5f}, {30, 0}, {56, 56}), Color::white(), "coin");
      // In the 380-wide button the price runs from 40 to 300, aligned right, and the coin from 302
      // to 358, so the number always ends beside the coin. The help's icon covers 22 to 118, which
      // leaves 182 units for the digits.
      scenekit::place(price->gameObject(), Place{{0, 0}, {1, 1}, {-20, 0}, {-120, -20}, {0.5f, 0.5f}});
    }
  }

  // Starts empty and hidden; CanvasGame moves it by velocityPoints, so the place given here
  // matters little.
  Text& points = scenekit::label(round, "TextNewPoints", centred(0, 0, 240, 80), "", 64, palette::kPointsOnCut);
  points.bold = true;
  points.gameObject().SetActive(false);
  game.textNewPoints = &points;

  // Built after the round's other parts, so that its backdrop is drawn over them and gets the
  // presses first.
  buildExitDialog(round, game);
  // Found by the name given in buildExitDialog, which returns nothing; the lookup has to find it
  // although it is hidden.
  Ref<GameObject> dialog(round.FindChild("DialogExit"));
  pause.onClick.AddListener([control, dialog] {
    dialog->SetActive(true);
    control->pause();
  });
}

void buildMainScene(Scene& scene) {
  scenekit::camera(scene, palette::kNight);
  // One root carries all the logic components. It comes before the canvas because the screen
  // builders below need the GameControl reference for their listeners.
  GameObject& controller = scene.createRoot("GameControl");
  controller.AddComponent<App>();
  controller.AddComponent<Idioma>();
  controller.AddComponent<TextToSpeechOrvel>();
  GameControl& flow = controller.AddComponent<GameControl>();

  GameObject& canvas = scenekit::layer(scene, "Canvas");
  scenekit::panel(canvas, "Background", Place::fill(), Color::white(), "background");
  GameObject& frame = canvas.addChild("Frame");
  frame.AddComponent<FrameFitter>();
  // Only the menu is visible at first, so the order of these three matters little for drawing, but
  // all must exist before the lookups further down.
  buildMainMenu(frame, flow);
  buildLevelSelection(frame, flow);
  buildRound(frame, flow);
  GameObject& menu = *frame.FindChild("CanvasMainMenu");
  // The dialogs hang from the canvas, not from the frame, so their backdrops can cover the whole
  // screen, and being added later they are drawn over the frame.
  buildMenuDialogs(canvas, menu);
  buildMenuDropdown(menu);
  // The publisher's messages belong to the menu group, drawn over all of it: they hide with
  // it when a run starts straight away. The notification decides at its creation and the
  // rate-us prompt before its first frame, so the two never show on one start; the
  // more-games list only goes to the debug log.
  menu.AddComponent<ReadMoreGames>();
  GameObject& publisher = scenekit::dialogHolder(menu, "PublisherDialogs");
  scenekit::notificationDialog(publisher);
  scenekit::rateUsDialog(publisher);

  ButtonSounds& sounds = canvas.AddComponent<ButtonSounds>();
  for (int i = 0; i < 4; ++i) {
    // The answer buttons are left out of the common click sound; the round has its own "cut" clip.
    // The path joins the names given in group() and answerButton(), and it is not checked.
    sounds.except.emplace_back(frame.FindChild("CanvasGame/ButtonAnswer" + std::to_string(i))->GetComponent<Button>());
  }
  // Done after the three builders, which create these objects. A name that differs from the one
  // passed to group() would leave the handle null without any message at this point.
  flow.canvasMainMenu = frame.FindChild("CanvasMainMenu");
  flow.canvasSelectGame = frame.FindChild("CanvasSelectGame");
  flow.canvasGame = frame.FindChild("CanvasGame");
  // Has to follow buildMenuDialogs: the privacy notice looks for the cookies and about dialogs
  // under the canvas and is left out silently when either is absent.
  adscontent::addToMainScene(scene, controller, canvas);
}

}  // namespace

void registerMainScene() { SceneManager::registerScene("MainScene", buildMainScene); }
