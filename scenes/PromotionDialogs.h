#pragma once

#include "platform/engine/GameObject.h"

/// The publisher's dialogs of the main menu, in the common dialog frame under `holder`:
///
///   DialogNotification [DialogNotification]
///     Body
///       ImageBackground
///         PanelVertical: PanelSubtitle (ImageTitleMessage, TextTitleMessage), TextMessage
///         Buttons2: Button0 ("no_thanks"), Button1 ("later"/"close"), Button2 ("download"/"OK")
///   DialogRateUs [DialogRateUs]
///     Body
///       ImageBackground: TextTitle, TextMessage, Buttons (ButtonNoThanks, ButtonRateNow)
namespace scenekit {

void notificationDialog(engine::GameObject& holder);
void rateUsDialog(engine::GameObject& holder);

}  // namespace scenekit
