#pragma once

namespace engine {

class Driver;

/// The driver's wall-clock commands: `clock` answers the current UTC time
/// ("2027-01-01T00:00:00Z"), `clock set TIME` sets it and `clock advance SECONDS` moves it
/// (negative: back); the clock runs on from the new moment.
void addClockCommands(Driver& driver);

}  // namespace engine
