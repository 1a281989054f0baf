#pragma once

namespace engine {

class Driver;

/// The driver's `sdk` command, which sets how the ad and consent stand-ins answer:
/// `sdk` lists every answer ("key value", one a line), `sdk KEY` gives one and
/// `sdk KEY VALUE` sets it (the keys are `StandInAnswers::keys()`, listed in the README).
void addSdkCommands(Driver& driver);

}  // namespace engine
