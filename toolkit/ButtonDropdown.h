#pragma once

#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Sequence.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

/// The main menu's drop-down panel. A toggle opens and closes it; it glides (or jumps)
/// between the up position, where it rests closed, and the down position, where it hangs
/// open. Its six buttons reach sharing, rating, the bug-report mail, the publisher's other
/// games, the about dialog and the language dialog, each closing the menu first.
class ButtonDropdown : public engine::Component {
 public:
  static constexpr float kMaxSpeed = 500;

  /// The panel that moves.
  engine::Ref<engine::GameObject> panelDropdown;
  /// True: the panel glides between its positions; false: it jumps.
  bool isMoviment = false;
  int downPosY = -725;
  int UpPosY = 55;
  /// The direction of the next toggle: true opens the menu (sends the panel down).
  bool isOpen = false;
  engine::Vector2 upPos;
  engine::Vector2 downPos;
  /// Wait before the first glide starts.
  float delay = 0;
  /// Gliding is on; set by the delay sequence and never cleared.
  bool move = false;
  float smoothTime = 0.1f;
  /// The glide's velocity, kept from one glide to the next.
  engine::Vector2 velocity;
  engine::Ref<engine::Button> ButtonShare;
  engine::Ref<engine::Button> ButtonRate;
  engine::Ref<engine::Button> ButtonSendMail;
  engine::Ref<engine::Button> ButtonMyAPPs;
  engine::Ref<engine::Button> ButtonAbout;
  engine::Ref<engine::Button> ButtonLanguage;

  /// Finds the six buttons under "VerticalLayout" and wires them; a missing one is skipped.
  void Awake() override;
  /// Normal speed whenever the menu is shown.
  void OnEnable() override;
  /// Takes the two positions from the panel's x; a jumping panel starts closed.
  void Start() override;
  /// Glides one step toward the current target once gliding is on.
  void FixedUpdate() override;

  /// Toggles the menu (the toggle button's action, and the first step of every menu action).
  void MovePanel();
  /// Closes a gliding menu; hides a jumping one.
  void closeMenu();
  /// Waits `waitTime` seconds, then turns gliding on.
  engine::Sequence iMove(float waitTime);
};
