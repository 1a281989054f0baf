#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"

/// The publisher's notifications. Each time its screen is created, the component decides
/// from the record it stored last time whether to show a notification dialog now, then asks
/// the publisher's notification service for the current notification and stores the reply
/// for the next time. The dialog ("Body" below the component's object) is laid out by type,
/// and its promotional picture is kept inside the stored record as Base64 PNG text.
class DialogNotification : public engine::Component {
 public:
  static constexpr int CRITICAL_UPDATE = 1;
  static constexpr int UPDATE = 2;
  static constexpr int PUBLICITY = 3;
  static constexpr int INTERNAL_MESSAGE = 4;
  static constexpr int MESSAGE = 5;
  static constexpr int PUBLICITY_MESSAGE_FIX = 6;
  static constexpr int PUBLICITY_MESSAGE_LINK = 7;

  // Translation tags of the dialog's button labels.
  static constexpr const char* BOTO_OK = "OK";
  static constexpr const char* BOTO_DESCARGAR = "download";
  static constexpr const char* BOTO_CANCELAR = "close";
  static constexpr const char* BOTO_DESPRES = "later";
  static constexpr const char* BOTO_NO_GRACIES = "no_thanks";

  // Settings keys.
  static constexpr const char* KEY_INFORMATION = "text_information2";
  static constexpr const char* KEY_TICKS = "DialogNoti";
  static constexpr const char* KEY_FIRST_OPEN = "firts_time_open_app";
  static constexpr const char* KEY_NO_MORE = "NO_MORE";

  /// Ticks of 100 ns in one day.
  static constexpr std::int64_t TICKS_PER_DAY = 864000000000LL;

  /// The notification service's address (configuration "notification_url").
  static inline std::string pathNotification;
  /// The image host's address prefix, ending in "export=view&id=" (configuration "image_url").
  static inline std::string URL_IMAGE;
  /// Set once a notification dialog or the rate-us prompt has been shown; cleared again at
  /// every creation of this component.
  static inline bool shaMostrat = false;

  /// Takes the configured addresses (called by `Configuration::load`).
  static void configure();

  /// The creation step: the display decision from the stored record, then the fetch.
  void Awake() override;

  /// Shows the stored notification when the rules allow it.
  void showDialog();
  /// The timed sequence that fetches the current notification and stores it.
  engine::Sequence downloadNotifications();
  /// The request address of the fetch, in its order.
  static std::string requestUrl();

  /// Cuts a reply of the form ["a","b",...] into its fields, as sent: the first two and the
  /// last two characters go, the rest is split at every `","`. Empty for a text shorter than
  /// four characters.
  static std::vector<std::string> JSonToArray(const std::string& text);

  static void saveInformation(const std::vector<std::string>& info);
  static std::string getInformation();
  /// The stored record split at every ";" (nothing stored: one empty field).
  static std::vector<std::string> getSplitInformation();
  static std::string getIdNotificationSaved();
  static std::string getPackageNameNotificationSaved();

  /// Snoozes until a later local date: today's local midnight as ticks.
  static void saveTicks();
  static void resetTicks();
  /// The stored snooze day in ticks (0: none).
  static std::int64_t getTicks();
  /// Today's local date at midnight as ticks from 0001-01-01.
  static std::int64_t todayTicks();

  static bool isFirstOpenApp();
  static void saveFirstOpenApp(bool firtsCoins);
  static void dontShowMore(const std::string& message_id, const std::string& package);
  static bool isDontShowMore(const std::string& message_id, const std::string& package);

  /// Builds and shows the dialog for one notification. Throws std::out_of_range for a type-7
  /// message without a second piece (after `shaMostrat` has been set).
  void create(int MESSAGE_TYPE, const std::string& missatge, const std::string& package, const std::string& message_id,
              const std::string& image, const std::string& url);
  /// The timed sequence that downloads the picture of record field 4 and stores it, as Base64
  /// PNG text, in field 5 of the record.
  engine::Sequence downloadImage(std::vector<std::string> info);

  /// The picture of Base64 PNG text, as big as its header says (the low 16 bits of its
  /// width and height); nothing when it cannot be read.
  static std::optional<engine::Sprite> Base64ToImage(const std::string& base64);
  static void GetImageSize(const std::vector<std::uint8_t>& imageData, int& width, int& height);
  /// The big-endian 16-bit value at `offset`.
  static int ReadInt(const std::vector<std::uint8_t>& imageData, std::size_t offset);
  /// The texture as Base64 PNG text; nothing when encoding gives nothing.
  static std::optional<std::string> ImageToBase64(const engine::Texture2D& texture);

 private:
  void onMainButton(int type, const std::string& message_id, const std::string& package, const std::string& url);
  void onThirdButton(const std::string& message_id, const std::string& package);
  void hideBody();

  engine::Ref<engine::GameObject> body_;
  engine::Ref<engine::Button> mainButton_;
  engine::Ref<engine::Button> thirdButton_;
};
