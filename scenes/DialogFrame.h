#pragma once

#include <string>

#include "platform/base/Math.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "scenes/SceneKit.h"

class DialogDefault;
class DialogDefaultColors;

/// The common frame of the game's dialogs. A dialog lives under a holder that carries the
/// one colour set; its own object (named after the dialog, active) holds "Body", the
/// full-screen backdrop with `DialogDefault`, hidden until the dialog is shown; inside it
/// the "ImageBackground" panel holds the content and the button bars:
///
///   Dialogs [DialogDefaultColors]
///     DialogAbout
///       Body [DialogDefault, backdrop image]
///         ImageBackground [panel image]
///           Buttons [bar image]
///             ButtonOK ("OK")
///
/// `DialogDefault` paints every part of it when the body is first shown.
namespace scenekit {

/// The parts of one dialog made by `dialogFrame`.
struct DialogFrame {
  engine::GameObject& root;        ///< named after the dialog; the place for its component
  engine::GameObject& body;        ///< "Body": the backdrop, hidden until shown
  engine::GameObject& background;  ///< "ImageBackground": the panel
  DialogDefault& frame;            ///< on the body
};

/// The holder of the dialogs, spanning `parent`, with the game's dialog colour set.
engine::GameObject& dialogHolder(engine::GameObject& parent, const std::string& name = "Dialogs");
/// Gives `object` the game's dialog colour set.
DialogDefaultColors& dialogColors(engine::GameObject& object);

/// A dialog named `name` under `holder`, its panel of `panelSize` canvas units centred on
/// the screen; its body starts hidden.
DialogFrame dialogFrame(engine::GameObject& holder, const std::string& name, engine::Vector2 panelSize);

/// A button bar ("Buttons" or "Buttons2") across the panel, its centre `y` above the
/// panel's bottom edge, `height` high.
engine::GameObject& buttonBar(engine::GameObject& panel, const std::string& name = "Buttons", float y = 110,
                              float height = 170);
/// A dialog button showing the translation of `tag`.
engine::Button& dialogButton(engine::GameObject& parent, const std::string& name, const Place& where,
                             const std::string& tag);
/// The confirm button "ButtonOK", showing the translation of "OK".
engine::Button& confirmButton(engine::GameObject& parent, const Place& where);

}  // namespace scenekit
