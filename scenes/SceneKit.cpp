/*
 * Turns short descriptions of rectangles into placed interface objects. A Place goes through
 * place() onto an object's transform, and panel, label and button build on that, each returning a
 * reference so that the caller can adjust the result. The wallet and translation helpers go
 * further and attach components that work on the label they are given.
 */
#include "scenes/SceneKit.h"

#include "core/CoinsHelper.h"
#include "language/TextScript.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "scenes/Palette.h"
#include "toolkit/AspectUtility.h"

using namespace engine;

namespace scenekit {

// Both anchors are the same point, so the size is the element's real size.
Place Place::at(Vector2 anchor, Vector2 position, Vector2 size) { return {anchor, anchor, position, size, {0.5f, 0.5f}}; }

// With the anchors at opposite corners the size is added to the parent's, hence the negative
// values: a margin of 16 gives -32, which is 16 off each side.
Place Place::fill(float margin) { return {{0, 0}, {1, 1}, {0, 0}, {-2 * margin, -2 * margin}, {0.5f, 0.5f}}; }

// Stretched in x only: the width is the parent's less both side margins, while the height is taken
// as it stands.
Place Place::band(float anchorY, float offsetY, float height, float sideMargin) {
  return {{0, anchorY}, {1, anchorY}, {0, offsetY}, {-2 * sideMargin, height}, {0.5f, 0.5f}};
}

// The position is set last, once the anchors and pivot it relates to are in place.
void place(GameObject& object, const Place& where) {
  Transform& t = object.transform();
  t.anchorMin = where.anchorMin;
  t.anchorMax = where.anchorMax;
  t.pivot = where.pivot;
  t.sizeDelta = where.size;
  t.setAnchoredPosition(where.position);
}

GameObject& layer(Scene& scene, const std::string& name, int sortingOrder) {
  GameObject& root = scene.createRoot(name);
  root.transform().stretch();
  root.AddComponent<Canvas>().sortingOrder = sortingOrder;
  return root;
}

// The given background belongs to the picture itself; the bars beside it have their own colour.
GameObject& camera(Scene& scene, Color background) {
  GameObject& object = scene.createRoot("Main Camera");
  object.tag = "MainCamera";
  object.AddComponent<Camera>().backgroundColor = background;
  // The game is laid out in portrait: other screens show it between bars.
  object.AddComponent<AspectUtility>().colorFons = palette::kBars;
  return object;
}

GameObject& panel(GameObject& parent, const std::string& name, const Place& where, Color color,
                  const std::string& picture) {
  GameObject& object = parent.addChild(name);
  place(object, where);
  Image& image = object.AddComponent<Image>();
  image.color = color;
  image.sprite.name = picture;
  return object;
}

Text& label(GameObject& parent, const std::string& name, const Place& where, const std::string& text, int fontSize,
            Color color, TextAnchor alignment) {
  GameObject& object = parent.addChild(name);
  place(object, where);
  Text& label = object.AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  label.alignment = alignment;
  return label;
}

Button& button(GameObject& parent, const std::string& name, const Place& where, const std::string& text, Color color,
               Color textColor, const std::string& picture, int fontSize) {
  GameObject& object = panel(parent, name, where, color, picture);
  Button& pressable = object.AddComponent<Button>();
  Text& caption = label(object, "Text", Place::fill(16), text, fontSize, textColor);
  caption.bestFit = true;
  return pressable;
}

Text& walletPanel(GameObject& parent, GameObject& host, const std::string& panelName, const std::string& labelName,
                  const Place& where) {
  // The inner sizes derive from the given size, so the place needs a real width and height, as
  // Place::at gives, not a stretched one. For 320 x 100 the coin covers 17 to 93 from the left and
  // the number 96 to 296.
  GameObject& wallet = panel(parent, panelName, where, palette::kPanelDark, "button");
  float height = where.size.y;
  panel(wallet, "ImageCoin", Place::at({0, 0.5f}, {height * 0.55f, 0}, {height * 0.76f, height * 0.76f}), Color::white(),
        "coin");
  Text& balance = label(wallet, labelName, Place::at({0.5f, 0.5f}, {height * 0.36f, 0}, {where.size.x - 120, height - 20}),
                        "0", static_cast<int>(height * 0.51f), palette::kText, TextAnchor::MiddleLeft);
  balance.bold = true;
  // The component goes on the host, not on the panel, and each call adds another one there.
  host.AddComponent<CoinsHelper>().TextCoins = &balance;
  return balance;
}

// Adds a new TextScript at each call, so call it once per label.
Text& translated(Text& text, const std::string& tag, bool upperCase) {
  TextScript& script = text.gameObject().AddComponent<TextScript>();
  script.tagName = tag;
  script.mayusculas = upperCase;
  // The raw tag stands in the label until the script puts the translation there.
  text.text = tag;
  return text;
}

Text& translatedLabel(GameObject& parent, const std::string& name, const Place& where, const std::string& tag,
                      int fontSize, Color color, TextAnchor alignment) {
  return translated(label(parent, name, where, tag, fontSize, color, alignment), tag);
}

}  // namespace scenekit
