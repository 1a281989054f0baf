#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestEnvironment.h"

/// Starts a screen that carries the main menu's publisher dialogs (the scene content of
/// "MainScene", under a holder of their own) against a local publisher on 127.0.0.1, and
/// restarts it as a new start of the game would, with the stored settings kept.
class PromotionTest : public KraspTest {
 public:
  static constexpr const char* kNotification = "Canvas/Dialogs/DialogNotification";
  static constexpr const char* kRateUs = "Canvas/Dialogs/DialogRateUs";

 protected:
  void SetUp() override;

  /// Creates the screen (the creation steps run at once) and runs its first frame.
  void start();
  /// Ends the screen and creates it again: the next start of the game.
  void restart();
  /// Runs frames until no web transfer is running (bounded in real time).
  void settle(std::chrono::milliseconds bound = std::chrono::milliseconds(5000));
  void frames(int count);

  /// The reply of the notification service (a body as sent).
  void serve(const std::string& body, int status = 200);
  /// A reply of the strict array form with these fields.
  static std::string reply(const std::vector<std::string>& fields);
  /// The stored record, as the game left it.
  static std::string stored();
  /// Stores a record and marks the first start done, as an earlier start would have.
  static void storeEarlier(const std::string& record);

  engine::GameObject& object(const std::string& path);
  bool shown(const std::string& path);
  std::string text(const std::string& path);
  void click(const std::string& path);
  /// The request targets the service got for notifications.
  std::vector<std::string> notificationRequests() const;

  LocalHttpServer server_;
};
