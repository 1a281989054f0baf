#pragma once

namespace engine {

class Driver;

/// The driver's commands for the desktop's local game service:
///   gameservices signin fail|succeed   every later sign-in fails, or succeeds again
///   gameservices status                "signed in as NAME" or "signed out"
///   gameservices screen                the kind of service screen shown, or "none"
class GameServicesCommands {
 public:
  static void addTo(Driver& driver);
};

}  // namespace engine
