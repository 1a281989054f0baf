/*
 * Collects input events in a queue and plays them into the interface when the engine runs its
 * input stage. The queue functions only append; dispatchQueuedEvents takes the events in order,
 * converts their pixels to canvas points and hands them to the pointer, scroll, key and tap
 * handling, which share one InputState. A press remembers its target and the scroll view under it,
 * a later move may turn it into a drag, and the release can click only while the target is still
 * remembered. Keys count as down until endFrame clears them.
 */
#include "platform/ui/Input.h"

#include <cmath>
#include <set>
#include <vector>

#include "platform/engine/CanvasSpace.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/PointerDownHandler.h"
#include "platform/ui/Raycaster.h"
#include "platform/ui/ScrollRect.h"

namespace engine {
namespace {

enum class Kind { KeyDown, PointerDown, PointerMove, PointerUp, Scroll, Click, Press };

// One record serves all kinds: pointer and scroll events fill pixel, keys fill key, Click and
// Press fill target, and amount belongs to Scroll.
struct QueuedEvent {
  Kind kind;
  Vector2 pixel{};
  std::string key;
  Ref<GameObject> target;
  float amount = 0;
};

/// A drag further than this (canvas units) scrolls instead of clicking.
constexpr float kDragThreshold = 12;

// Lives across frames, so the objects in it are held through Ref and tested for null before they
// are used.
struct InputState {
  std::vector<QueuedEvent> queue;
  std::set<std::string> down;
  Vector2 pointer{};
  Vector2 pointerPixel{};
  Ref<GameObject> pressed;
  Ref<GameObject> hovered;
  Ref<ScrollRect> dragging;
  Vector2 pressPoint{};
  bool dragged = false;
  std::function<bool(const std::string&)> keyTaker;
};

InputState& input() {
  static InputState state;
  return state;
}

/// Queues an event; queuing hooks the input step into the engine's frame.
void enqueue(QueuedEvent event) {
  Engine::setInputStage(&Input::dispatchQueuedEvents, &Input::endFrame);
  input().queue.push_back(std::move(event));
}

// Reaches the active listeners on the object whether or not it has a button; callers run it before
// the button's own press.
void notifyPointerDown(GameObject& target) {
  for (const auto& component : target.components()) {
    if (auto* listener = dynamic_cast<PointerDownHandler*>(component.get()); listener && component->isActiveAndEnabled()) {
      listener->OnPointerDown();
    }
  }
}

// Walks the draw order backwards, so where scroll views overlap the one drawn last wins.
ScrollRect* scrollUnder(Vector2 point) {
  auto order = Raycaster::drawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    auto* scroll = (*it)->GetComponent<ScrollRect>();
    if (scroll && scroll->isActiveAndEnabled() && Raycaster::isUnderPoint(**it, point)) return scroll;
  }
  return nullptr;
}

void updateHover(Vector2 point) {
  InputState& s = input();
  GameObject* over = Raycaster::pointerTarget(point);
  // Without a change of target no call is made, so a button gets one enter and one exit for each
  // visit.
  if (over == s.hovered.get()) return;
  if (GameObject* old = s.hovered.get()) {
    if (auto* button = old->GetComponent<Button>()) button->pointerExit();
  }
  s.hovered = over;
  if (over) {
    if (auto* button = over->GetComponent<Button>()) button->pointerEnter();
  }
}

void pointerDown(Vector2 point) {
  InputState& s = input();
  s.pointer = point;
  s.pressPoint = point;
  s.dragged = false;
  // Noted before the target is checked, so a drag can also begin where nothing takes the press.
  s.dragging = scrollUnder(point);
  GameObject* target = Raycaster::pointerTarget(point);
  s.pressed = target;
  if (!target) return;
  notifyPointerDown(*target);
  if (auto* button = target->GetComponent<Button>()) button->pointerDown();
}

void pointerMove(Vector2 point) {
  InputState& s = input();
  Vector2 last = s.pointer;
  s.pointer = point;
  if (ScrollRect* scroll = s.dragging.get()) {
    Vector2 travel = point - s.pressPoint;
    // From a press at (100, 100), a move to (106, 108) travels 10 and stays a press; one to (109,
    // 112) travels 15 and becomes a drag.
    if (!s.dragged && std::hypot(travel.x, travel.y) > kDragThreshold) {
      s.dragged = true;
      if (GameObject* pressed = s.pressed.get()) {
        // Passing false clears the button's press without clicking it; forgetting the object
        // afterwards keeps the later release from reaching it.
        if (auto* button = pressed->GetComponent<Button>()) button->pointerUp(false);
      }
      s.pressed = nullptr;
    }
    // Scrolls by the step since the last pointer position, not by the whole travel: pressed at y
    // 100 and moved to 110, then 120, the view scrolls by 10.
    if (s.dragged) scroll->scrollBy(point - last);
  }
  updateHover(point);
}

void pointerUp(Vector2 point) {
  InputState& s = input();
  s.pointer = point;
  // Taken out before the state is cleared, and cleared before the button is told, so click
  // handlers find no press or drag in progress.
  GameObject* pressed = s.pressed.get();
  s.pressed = nullptr;
  s.dragging = nullptr;
  if (!pressed) return;
  // The release counts as over the button only when the hit test returns the same object that took
  // the press.
  if (auto* button = pressed->GetComponent<Button>()) button->pointerUp(Raycaster::pointerTarget(point) == pressed);
}

// Gives the target a whole press with no hit test of its own; with click false the button goes
// down and up but its handlers do not run.
void tap(GameObject& target, bool click) {
  notifyPointerDown(target);
  if (auto* button = target.GetComponent<Button>()) {
    button->pointerDown();
    button->pointerUp(click);
  }
}

/// Presses, at their centres, the buttons whose shortcut is `key`, each only when the
/// pointer's hit test at that point lands on the button itself.
void pressShortcuts(const std::string& key) {
  // Collected first and pressed afterwards, so that click handlers run outside the engine's walk
  // over the components. Each object is then checked again, since an earlier handler may have
  // hidden it.
  std::vector<Ref<GameObject>> bound;
  Engine::forEachActiveComponent([&](Component& component) {
    auto* shortcut = dynamic_cast<KeyShortcut*>(&component);
    if (shortcut && shortcut->key == key) bound.emplace_back(&shortcut->gameObject());
  });
  for (const Ref<GameObject>& ref : bound) {
    GameObject* object = ref.get();
    if (!object || !object->activeInHierarchy()) continue;
    Rect area = object->transform().worldRect();
    Vector2 centre{area.x + area.width / 2, area.y + area.height / 2};
    if (Raycaster::pointerTarget(centre) == object) tap(*object, true);
  }
}

}  // namespace

bool Input::backKeyDown() { return GetKeyDown("escape") || GetKeyDown("back"); }
bool Input::GetKeyDown(const std::string& key) { return input().down.count(key) > 0; }
Vector2 Input::pointerPosition() { return input().pointer; }
Vector2 Input::pointerPixel() { return input().pointerPixel; }

void Input::queueKeyDown(const std::string& key) { enqueue({Kind::KeyDown, {}, key, {}, 0}); }
void Input::queuePointerDown(Vector2 pixel) { enqueue({Kind::PointerDown, pixel, {}, {}, 0}); }
void Input::queuePointerMove(Vector2 pixel) { enqueue({Kind::PointerMove, pixel, {}, {}, 0}); }
void Input::queuePointerUp(Vector2 pixel) { enqueue({Kind::PointerUp, pixel, {}, {}, 0}); }
void Input::queueScroll(Vector2 pixel, float amount) { enqueue({Kind::Scroll, pixel, {}, {}, amount}); }
void Input::queueClick(GameObject& target) { enqueue({Kind::Click, {}, {}, &target, 0}); }
void Input::queuePress(GameObject& target) { enqueue({Kind::Press, {}, {}, &target, 0}); }

void Input::dispatchQueuedEvents() {
  std::vector<QueuedEvent> events;
  // Swapping empties the shared queue, so events queued by a handler wait for the next dispatch
  // and do not disturb this loop.
  events.swap(input().queue);
  for (auto& event : events) {
    Vector2 point = CanvasSpace::screenToCanvas(event.pixel);
    // Click and Press carry only a default pixel, which must not replace the last real pointer
    // position.
    if (event.kind == Kind::PointerDown || event.kind == Kind::PointerMove || event.kind == Kind::PointerUp) {
      input().pointerPixel = event.pixel;
    }
    switch (event.kind) {
      case Kind::KeyDown: {
        // A copy: the taker may remove itself while it runs.
        auto taker = input().keyTaker;
        // A taker that returns true uses the key up: it is neither marked as down nor tried as a
        // shortcut.
        if (!taker || !taker(event.key)) {
          input().down.insert(event.key);
          pressShortcuts(event.key);
        }
        break;
      }
      case Kind::PointerDown: pointerDown(point); break;
      case Kind::PointerMove: pointerMove(point); break;
      case Kind::PointerUp: pointerUp(point); break;
      case Kind::Scroll:
        if (ScrollRect* scroll = scrollUnder(point)) scroll->scrollBy({0, event.amount});
        break;
      case Kind::Click:
      case Kind::Press:
        if (GameObject* target = event.target.get()) tap(*target, event.kind == Kind::Click);
        break;
    }
  }
}

void Input::setKeyTaker(std::function<bool(const std::string& key)> taker) { input().keyTaker = std::move(taker); }

// Without this a key would still read as down in later frames, as no key-up event exists here.
void Input::endFrame() { input().down.clear(); }
// Drops the waiting events and the key taker along with the pointer state.
void Input::reset() { input() = InputState{}; }

}  // namespace engine
