/*
 * Wires the menu's buttons and moves its panel between two heights. The flag isOpen gives the next
 * direction, not the present state: MovePanel reads it to learn which position is being left and
 * then flips it, and after the flip FixedUpdate reads the same flag to pick the glide's target.
 * Start has to store both positions before the first toggle. Each button's listener toggles the
 * panel and then runs its own action.
 */
#include "toolkit/ButtonDropdown.h"

#include <functional>
#include <string>

#include "language/DialogChangeLanguage.h"
#include "language/TextScript.h"
#include "platform/device/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "services/Util.h"

using engine::GameObject;
using engine::Vector2;

namespace {

void openAbout() {
  if (GameObject* dialog = GameObject::Find("DialogAbout")) {
    // Activating the body also brings on DialogAbout::OnEnable, which fills in the texts.
    if (GameObject* body = dialog->FindChild("Body")) body->SetActive(true);
  }
}

void openLanguages() {
  if (GameObject* dialog = GameObject::Find("DialogChangeLanguage")) {
    if (auto* languages = dialog->GetComponent<DialogChangeLanguage>()) languages->showDialog();
  }
}

}  // namespace

void ButtonDropdown::Awake() {
  struct Entry {
    const char* path;
    // A reference, so that the loop below assigns the component's own member and not a copy.
    engine::Ref<engine::Button>& field;
    const char* tag;
    std::function<void()> action;
  };
  const Entry entries[] = {
      {"VerticalLayout/ButtonShare", ButtonShare, "share", [] { Util::share(); }},
      {"VerticalLayout/ButtonRate", ButtonRate, "rate_now",
       [] { Util::goToRateApp(engine::Application::identifier()); }},
      {"VerticalLayout/ButtonSendMail", ButtonSendMail, "send_bug", [] { Util::SendEmail(); }},
      {"VerticalLayout/ButtonMyAPPs", ButtonMyAPPs, "my_apps", [] { Util::goToMyAPPs(); }},
      {"VerticalLayout/ButtonAbout", ButtonAbout, "about", openAbout},
      {"VerticalLayout/ButtonLanguage", ButtonLanguage, "choose_language", openLanguages},
  };
  engine::Ref<ButtonDropdown> self(this);
  for (const Entry& entry : entries) {
    GameObject* object = gameObject().FindChild(entry.path);
    entry.field = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!entry.field) continue;
    TextScript::setTag(*object, entry.tag);
    // The action is copied into the listener because the table ends with Awake. If this component
    // is gone by the time of a click, the toggle is skipped but the action still runs.
    entry.field->onClick.AddListener([self, action = entry.action] {
      if (self) self->MovePanel();
      action();
    });
  }
}

void ButtonDropdown::OnEnable() { engine::Time::setTimeScale(1); }

void ButtonDropdown::Start() {
  isOpen = true;
  GameObject* panel = panelDropdown.get();
  if (!panel) return;
  // Both positions share this x, so the panel moves only vertically.
  const float x = panel->transform().localPosition.x;
  downPos = {x, static_cast<float>(downPosY)};
  upPos = {x, static_cast<float>(UpPosY)};
  if (!isMoviment) panel->transform().localPosition = {x, static_cast<float>(UpPosY), 0};
}

void ButtonDropdown::FixedUpdate() {
  GameObject* panel = panelDropdown.get();
  if (!move || !panel) return;
  engine::Transform& t = panel->transform();
  // The speed limit and the step count in fixed steps, not in seconds.
  const Vector2 at = engine::SmoothDamp(Vector2{t.localPosition.x, t.localPosition.y}, isOpen ? upPos : downPos,
                                        velocity, smoothTime, kMaxSpeed, 1.0f);
  t.localPosition = {at.x, at.y, 0};
}

void ButtonDropdown::MovePanel() {
  if (GameObject* panel = panelDropdown.get()) {
    if (isMoviment) {
      // With isOpen true the panel is set to upPos, the flag turns false below, and FixedUpdate
      // then heads for downPos. Setting the starting point also cuts short a glide still under
      // way.
      const Vector2 from = isOpen ? upPos : downPos;
      panel->transform().localPosition = {from.x, from.y, 0};
      StartSequence(iMove(delay));
    } else {
      const Vector2 to = isOpen ? downPos : upPos;
      panel->transform().localPosition = {to.x, to.y, 0};
    }
  }
  isOpen = !isOpen;
}

void ButtonDropdown::closeMenu() {
  if (isMoviment) {
    // This is a toggle, so it closes the menu only if the menu is open when called.
    MovePanel();
  } else if (GameObject* panel = panelDropdown.get()) {
    panel->SetActive(false);
  }
}

engine::Sequence ButtonDropdown::iMove(float waitTime) {
  co_await engine::wait(static_cast<double>(waitTime));
  move = true;
}
