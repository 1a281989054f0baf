#pragma once

namespace engine {

class Driver;
class GameLoop;

/// The driver's web commands: `web` answers how many web transfers are running; `web wait`
/// runs frames until none is (for at most 30 seconds of real time), since on the virtual
/// clock frames take no real time while a transfer does.
void addWebCommands(Driver& driver, GameLoop& loop);

}  // namespace engine
