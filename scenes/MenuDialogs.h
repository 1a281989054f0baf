#pragma once

namespace engine {
class GameObject;
}

/// The main menu's dialogs, in the common dialog frame under "Dialogs" on `canvas`: the
/// about dialog "DialogAbout", the language dialog "DialogChangeLanguage" with its grid of
/// fourteen flag buttons (opened by the flag button "ButtonChangeLanguage" on `menu`, beside
/// the label "TextIdioma" that names the language), and the frame of the privacy notice
/// "DialogCookies" (its text at "ImageBackground/ScrollView/ScrollRect/Content/TextCookies").
void buildMenuDialogs(engine::GameObject& canvas, engine::GameObject& menu);
