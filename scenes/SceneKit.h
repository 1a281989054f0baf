#pragma once

#include <string>

#include "platform/base/Math.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

/// Small helpers that scene content uses to build interface objects. Positions and sizes
/// are in canvas units (1080 x 1920 reference, y up); anchors are relative to the parent.
namespace scenekit {

/// The rectangle of an element: anchors, pivot, anchored position and size.
struct Place {
  engine::Vector2 anchorMin{0.5f, 0.5f};
  engine::Vector2 anchorMax{0.5f, 0.5f};
  engine::Vector2 position{};
  engine::Vector2 size{100, 100};
  engine::Vector2 pivot{0.5f, 0.5f};

  /// Centred on an anchor point of the parent.
  static Place at(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
  /// Spanning the whole parent, with a margin on every side.
  static Place fill(float margin = 0);
  /// A band across the parent's width at a relative height (0 bottom, 1 top).
  static Place band(float anchorY, float offsetY, float height, float sideMargin = 0);
};

void place(engine::GameObject& object, const Place& where);

/// A root interface layer with a canvas spanning the screen.
engine::GameObject& layer(engine::Scene& scene, const std::string& name, int sortingOrder = 0);
/// The scene's main camera, clearing to `background`, keeping the portrait picture (9:16)
/// between bars on screens of another shape.
engine::GameObject& camera(engine::Scene& scene, engine::Color background);

engine::GameObject& panel(engine::GameObject& parent, const std::string& name, const Place& where,
                          engine::Color color, const std::string& picture = "");
engine::Text& label(engine::GameObject& parent, const std::string& name, const Place& where, const std::string& text,
                    int fontSize, engine::Color color, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
/// A button with an image (its picture or plain colour) and a centred label child "Text".
engine::Button& button(engine::GameObject& parent, const std::string& name, const Place& where,
                       const std::string& text, engine::Color color, engine::Color textColor,
                       const std::string& picture = "", int fontSize = 56);

/// A coin balance panel (a coin and a bold number) whose label a wallet component on `host`
/// keeps up to date; returns the label.
engine::Text& walletPanel(engine::GameObject& parent, engine::GameObject& host, const std::string& panelName,
                          const std::string& labelName, const Place& where);

/// Makes `text` show the translation of `tag` (through a TextScript on its object).
engine::Text& translated(engine::Text& text, const std::string& tag, bool upperCase = false);
/// A label that shows the translation of `tag`.
engine::Text& translatedLabel(engine::GameObject& parent, const std::string& name, const Place& where,
                              const std::string& tag, int fontSize, engine::Color color,
                              engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

}  // namespace scenekit
