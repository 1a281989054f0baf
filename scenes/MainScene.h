#pragma once

/// "MainScene": the main menu, the level selection and the bomb round.
void registerMainScene();
