#pragma once

namespace engine {
class GameObject;
}

/// The main menu's drop-down menu: the toggle "ButtonMenu" in the top-left corner and the
/// panel "PanelDropdown" hanging from the top edge with its six buttons under
/// "VerticalLayout" (share, rate, bug report, more games, about, language).
void buildMenuDropdown(engine::GameObject& menu);
