// The stored notification record (the ";"-separated text under `KEY_INFORMATION`) read as a
// start of the game reads it: the main menu's notification dialog is created on a store that
// holds the record, with the first start and any snooze behind it. Whatever the record holds,
// the start neither throws nor changes the stored record or the snooze day; the dialog shows
// only for a record of six fields or more whose type (field 1) is a positive number, and then
// shows the record's own message.
//
// The service and image addresses are not web addresses here, so every fetch the start makes
// (the current notification, a missing picture) fails at once and nothing is stored by it.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "platform/device/KeyValueStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/shell/Driver.h"
#include "platform/ui/Text.h"
#include "promotion/DialogNotification.h"
#include "scenes/DialogFrame.h"
#include "scenes/PromotionDialogs.h"
#include "scenes/SceneKit.h"
#include "tests/fuzz/FuzzSupport.h"
#include "toolkit/Utf8.h"

namespace {

constexpr const char* kBody = "Canvas/Dialogs/DialogNotification/Body";

std::string textOf(const std::string& path) {
  engine::GameObject* object = engine::Driver::resolve(path);
  engine::Text* label = object ? object->GetComponent<engine::Text>() : nullptr;
  return label ? label->text : std::string();
}

/// The type as the dialog takes it: a whole decimal number of 16 bits, else none (0).
long long typeOf(const std::string& text) {
  std::string digits = text;
  if (!digits.empty() && digits[0] == '+') digits.erase(0, 1);
  if (digits.empty() || digits[0] == '+') return 0;
  std::size_t used = 0;
  long long value = 0;
  try {
    value = std::stoll(digits, &used, 10);
  } catch (const std::exception&) {
    return 0;
  }
  if (used != digits.size() || digits.find_first_of(" \t\n\v\f\r") != std::string::npos) return 0;
  if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max()) return 0;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUp();
  engine::SceneManager::registerScene("Notification", [](engine::Scene& scene) {
    engine::GameObject& canvas = scenekit::layer(scene, "Canvas");
    scenekit::notificationDialog(scenekit::dialogHolder(canvas));
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string record = Utf8::sanitize(fuzz::text(data, size));
  DialogNotification::pathNotification = "none:";
  DialogNotification::URL_IMAGE = "none:";
  engine::KeyValueStore::DeleteAll();
  engine::KeyValueStore::SetString(DialogNotification::KEY_INFORMATION, record);
  engine::KeyValueStore::SetInt(DialogNotification::KEY_FIRST_OPEN, 1);
  engine::KeyValueStore::SetString(DialogNotification::KEY_TICKS, "0");

  try {
    engine::Engine::start("Notification");
    for (int i = 0; i < 3; ++i) engine::Engine::frame(1.0 / 60);
  } catch (const std::exception&) {
    fuzz::require(false, "the start reads any record without an exception");
  }
  fuzz::require(engine::KeyValueStore::GetString(DialogNotification::KEY_INFORMATION, "absent") == record,
                "reading the record leaves it as stored");
  fuzz::require(engine::KeyValueStore::GetString(DialogNotification::KEY_TICKS, "absent") == "0",
                "reading the record leaves the snooze day");

  const std::vector<std::string> fields = DialogNotification::getSplitInformation();
  engine::GameObject* body = engine::Driver::resolve(kBody);
  fuzz::require(body != nullptr, "the dialog is built");
  if (body->activeInHierarchy()) {
    fuzz::require(fields.size() >= 6, "a dialog only for a record of six fields");
    const long long type = typeOf(Utf8::trim(fields[1]));
    fuzz::require(type > 0, "a dialog only for a positive type");
    fuzz::require(DialogNotification::shaMostrat, "a shown dialog is marked shown");
    const std::string message = textOf(std::string(kBody) + "/ImageBackground/PanelVertical/TextMessage");
    if (type != DialogNotification::PUBLICITY_MESSAGE_FIX && type != DialogNotification::PUBLICITY_MESSAGE_LINK) {
      fuzz::require(message == Utf8::trim(fields[3]), "the dialog shows the record's message");
    }
  } else if (fields.size() < 6) {
    fuzz::require(!DialogNotification::shaMostrat, "nothing is marked shown for a short record");
  }
  engine::Engine::shutdown();
  fuzz::forgetRecords();
  return 0;
}
