#pragma once

namespace engine {
class GameObject;
}

/// The game service's part of the scenes, kept apart from the screens that carry it.

/// On the main menu: the sign-in button and the signed-in panel with "ButtonLeaderBoard"
/// and "ButtonArchievements", switched by a `PlayGames` component.
void buildSignInPanel(engine::GameObject& menu);

/// In the finish screen's score row: the player's best on the run's board and the mark of
/// a new best.
void buildPlayerBest(engine::GameObject& scoreRow);
