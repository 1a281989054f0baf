#pragma once

#include "platform/base/Math.h"

/// The game's colours, shared by the scenes.
namespace palette {
inline constexpr engine::Color kNight{0.078f, 0.102f, 0.165f, 1};
// Beside (or above and below) the game's portrait picture on a screen of another shape.
inline constexpr engine::Color kBars{0.03f, 0.04f, 0.07f, 1};
inline constexpr engine::Color kPanelDark{0.12f, 0.17f, 0.26f, 0.92f};
inline constexpr engine::Color kButtonDark{0.16f, 0.23f, 0.34f, 1};
// The drop-down menu's panel: opaque, so the menu behind it does not show through.
inline constexpr engine::Color kMenuPanel{0.1f, 0.14f, 0.21f, 1};
inline constexpr engine::Color kBackdrop{0, 0, 0, 0.62f};
// Behind the pause dialog: opaque, so that a pause is not a free look at the question.
inline constexpr engine::Color kPauseBackdrop{0.047f, 0.063f, 0.106f, 1};
inline constexpr engine::Color kText{0.96f, 0.97f, 1, 1};
inline constexpr engine::Color kTextSoft{0.74f, 0.79f, 0.88f, 1};
inline constexpr engine::Color kTextDark{0.08f, 0.1f, 0.16f, 1};
// Dark enough to read on the grey look of a cut wire's button, 4.5:1 and more.
inline constexpr engine::Color kTextSoftDark{0.22f, 0.25f, 0.32f, 1};
inline constexpr engine::Color kTextOnAccent{1, 1, 1, 1};
inline constexpr engine::Color kAmber{1, 0.72f, 0.1f, 1};
// A burnt orange: white captions on it reach 4.5:1.
inline constexpr engine::Color kOrange{0.76f, 0.31f, 0.05f, 1};
inline constexpr engine::Color kRedButton{0.74f, 0.22f, 0.17f, 1};
inline constexpr engine::Color kTeal{0.05f, 0.48f, 0.52f, 1};
// A light red, so that the clock still reads on its dark display at the dim end of its pulse.
inline constexpr engine::Color kClockWarning{1, 0.36f, 0.3f, 1};
// The tint that turns the bomb's picture into what is left of it after the explosion.
inline constexpr engine::Color kCharred{0.42f, 0.3f, 0.24f, 1};
// The points a cut scores, shown on the cut wire's grey button: a dark amber, 4.5:1 and more.
inline constexpr engine::Color kPointsOnCut{0.45f, 0.14f, 0, 1};
// The panel of every dialog: a cool white behind dark text.
inline constexpr engine::Color kDialogPanel{0.97f, 0.98f, 1, 1};
inline constexpr engine::Color kToast{0.05f, 0.07f, 0.11f, 0.94f};
}  // namespace palette
