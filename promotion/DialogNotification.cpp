/*
 * Shows a stored notification as a dialog and fetches the next one from the service. At start the
 * dialog is decided from the record an earlier download saved, and the download started afterwards
 * replaces that record for a later showing. The record is a single string joined with ";":
 * identifier, type, package, message, picture name and the picture itself in Base64. The snooze
 * day, the first-open mark and the refused notifications are kept in the same key-value store, so
 * the button handlers affect later starts through it.
 */
#include "promotion/DialogNotification.h"

#include <charconv>
#include <chrono>
#include <limits>
#include <stdexcept>

#include "core/Configuration.h"
#include "language/Idioma.h"
#include "platform/base/Debug.h"
#include "platform/device/Application.h"
#include "platform/device/KeyValueStore.h"
#include "platform/device/WallClock.h"
#include "platform/engine/GameObject.h"
#include "platform/net/WebRequest.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "questions/Base64.h"
#include "services/Util.h"
#include "toolkit/Logs.h"
#include "toolkit/Utf8.h"

using engine::GameObject;
using engine::KeyValueStore;

namespace {

/// Splits at every occurrence of `separator`, keeping empty pieces.
std::vector<std::string> splitAt(const std::string& text, const std::string& separator) {
  // "a;;b" gives "a", "" and "b". Text without the separator, empty text included, gives one
  // piece, so the result has at least one element.
  std::vector<std::string> pieces;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + separator.size()) {
    pieces.push_back(text.substr(from, at - from));
  }
  pieces.push_back(text.substr(from));
  return pieces;
}

// The reverse of `splitAt`, provided no field contains the separator.
std::string joined(const std::vector<std::string>& fields, char separator) {
  std::string text;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) text += separator;
    text += fields[i];
  }
  return text;
}

/// A decimal integer with an optional sign, in [low, high]; throws as a number parser does.
long long parseInteger(const std::string& text, long long low, long long high) {
  std::string_view digits = text;
  // `std::from_chars` accepts a minus but no leading plus, so one plus is removed first. It does
  // not skip spaces either, which is why callers trim the text.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  long long value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The parse must reach the end of the text, so "12a" is refused instead of being read as 12. A
  // number too large for the type does reach the end and is reported as out of range below.
  if (digits.empty() || digits.front() == '+' || end != digits.data() + digits.size() ||
      error == std::errc::invalid_argument) {
    throw std::invalid_argument("Input string was not in a correct format: \"" + text + "\"");
  }
  if (error == std::errc::result_out_of_range || value < low || value > high) {
    throw std::out_of_range("Value was either too large or too small: \"" + text + "\"");
  }
  return value;
}

// A missing field reads as empty, so short records can be queried without a size check.
std::string field(const std::vector<std::string>& fields, std::size_t index) {
  return index < fields.size() ? Utf8::trim(fields[index]) : std::string();
}

void setText(GameObject* object, const std::string& text) {
  if (!object) return;
  if (auto* label = object->GetComponent<engine::Text>()) label->text = text;
}

engine::Text* labelOf(engine::Button* button) {
  return button ? button->gameObject().GetComponentInChildren<engine::Text>(true) : nullptr;
}

void setLabel(engine::Button* button, const char* tag) {
  if (engine::Text* label = labelOf(button)) label->text = Idioma::getText(tag);
}

void setShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

// Must run before `requestUrl` or `downloadImage`, which build their addresses from these two
// values.
void DialogNotification::configure() {
  pathNotification = Configuration::get("notification_url");
  URL_IMAGE = Configuration::get("image_url");
}

void DialogNotification::Awake() {
  // Both values are whole days in ticks, so the division gives calendar days: 0 on the day of the
  // snooze, 1 on the next. A stored 0 lies so far back that the dialog is due at once.
  const std::int64_t daysSinceSnooze = (todayTicks() - getTicks()) / TICKS_PER_DAY;
  shaMostrat = false;
  // The first start shows no dialog and just records that it happened; the download below still
  // runs, so a record can be ready for the next start.
  if (isFirstOpenApp()) {
    saveFirstOpenApp(false);
  } else if (daysSinceSnooze >= 1) {
    showDialog();
  }
  StartSequence(downloadNotifications());
}

void DialogNotification::showDialog() {
  if (shaMostrat) return;
  const std::vector<std::string> info = getSplitInformation();
  // An empty store splits into one piece and stops here, as does a five-field record, which has no
  // place for a picture.
  if (info.size() < 6) return;
  try {
    const std::string identifier = field(info, 0);
    // A type that is not a number or does not fit 16 bits throws; the handler below logs it and no
    // dialog appears.
    const int type = static_cast<int>(parseInteger(field(info, 1), std::numeric_limits<std::int16_t>::min(),
                                                   std::numeric_limits<std::int16_t>::max()));
    const std::string package = field(info, 2);
    const std::string message = field(info, 3);
    std::string link;
    // The link is what follows the first ": " of the untrimmed message. `create` splits the same
    // message again for the title and the text.
    if (const std::size_t colon = info[3].find(": "); colon != std::string::npos && type == PUBLICITY_MESSAGE_LINK) {
      link = info[3].substr(colon + 2);
    }
    const std::string image = field(info, 5);
    // Zero and negative types are never shown, nor is a notification the player refused.
    if (type > 0 && !isDontShowMore(identifier, package) && !Util::isAppIsntalled(package)) {
      create(type, message, package, identifier, image, link);
    }
  } catch (const std::exception& e) {
    Logs::exception(e, this);
  }
}

std::string DialogNotification::requestUrl() {
  std::string version = engine::Application::version();
  // The dots are removed, so "1.4.2" is sent as "142".
  std::erase(version, '.');
  // Each value is escaped for its query: the identifier comes from the service and a stored
  // one with a space or "&" would otherwise break or change the request.
  return pathNotification + "?package=" + Util::MyEscapeURL(engine::Application::identifier()) +
         "&platform=" + Util::MyEscapeURL(engine::runtimePlatformName(engine::Application::platform())) +
         "&language=" + Util::MyEscapeURL(Idioma::getIdioma()) +
         "&lastDialogId=" + Util::MyEscapeURL(getIdNotificationSaved()) + "&version=" + Util::MyEscapeURL(version) +
         "&lang=" + Util::MyEscapeURL(Idioma::getIdioma());
}

engine::Sequence DialogNotification::downloadNotifications() {
  const std::string url = requestUrl();
  engine::Debug::Log(url);
  engine::WebRequest request = engine::WebRequest::Get(url);
  co_await request.SendWebRequest();
  // Other failures are not singled out here: their body goes through the field count check below.
  if (request.result() == engine::WebRequest::Result::ConnectionError) co_return;

  const std::vector<std::string> fields = JSonToArray(Utf8::sanitize(request.text()));
  // An answer with too few fields leaves the stored record untouched.
  if (fields.size() < 5) co_return;
  const std::vector<std::string> stored = getSplitInformation();
  // Compared before `saveInformation` overwrites the old record. Another package or identifier
  // cancels the snooze, so a new notification need not wait for it, while the same one arriving
  // again stays snoozed.
  if (stored.size() > 4) {
    const bool otherPackage = field(stored, 2) != field(fields, 2);
    if (otherPackage || field(stored, 0) != field(fields, 0)) resetTicks();
  }
  // Saved before the picture is fetched, so the notification is kept even if that download fails;
  // `downloadImage` fills in the picture field later.
  saveInformation(fields);
  try {
    const long long type = parseInteger(field(fields, 1), std::numeric_limits<std::int32_t>::min(),
                                        std::numeric_limits<std::int32_t>::max());
    if (type == PUBLICITY || type == PUBLICITY_MESSAGE_FIX || type == PUBLICITY_MESSAGE_LINK) {
      StartSequence(downloadImage(fields));
    }
  } catch (const std::exception& e) {
    Logs::exception(e, this);
  }
}

std::vector<std::string> DialogNotification::JSonToArray(const std::string& text) {
  // The text is expected as a flat array of strings. The two characters at either end are cut off
  // and the rest is split at the quote-comma-quote between values: ["7","2"] leaves 7","2 and
  // gives 7 and 2. Escapes inside values are not decoded. The length check also keeps the
  // subtraction from wrapping around.
  if (text.size() < 4) return {};
  return splitAt(text.substr(2, text.size() - 4), "\",\"");
}

void DialogNotification::saveInformation(const std::vector<std::string>& info) {
  KeyValueStore::SetString(KEY_INFORMATION, joined(info, ';'));
}

std::string DialogNotification::getInformation() { return KeyValueStore::GetString(KEY_INFORMATION, ""); }

std::vector<std::string> DialogNotification::getSplitInformation() { return splitAt(getInformation(), ";"); }

std::string DialogNotification::getIdNotificationSaved() { return field(getSplitInformation(), 0); }

std::string DialogNotification::getPackageNameNotificationSaved() { return field(getSplitInformation(), 2); }

std::int64_t DialogNotification::todayTicks() {
  using namespace std::chrono;
  // The local date without a time of day, so a snooze ends at local midnight and not 24 hours
  // after the click.
  const sys_days today{engine::WallClock::localDate()};
  const sys_days first{year(1) / January / 1};
  return static_cast<std::int64_t>((today - first).count()) * TICKS_PER_DAY;
}

void DialogNotification::saveTicks() { KeyValueStore::SetString(KEY_TICKS, std::to_string(todayTicks())); }

// Zero stands for no snooze, as does a missing value in `getTicks`.
void DialogNotification::resetTicks() { KeyValueStore::SetString(KEY_TICKS, "0"); }

std::int64_t DialogNotification::getTicks() {
  const std::string stored = KeyValueStore::GetString(KEY_TICKS, "0");
  try {
    return parseInteger(Utf8::trim(stored), std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max());
  } catch (const std::exception&) {
    // Unreadable, it would stop every start's decision and fetch for good: no snooze.
    engine::Debug::LogWarning("The notification snooze day \"" + stored + "\" is not a number; taken as none");
    return 0;
  }
}

bool DialogNotification::isFirstOpenApp() { return KeyValueStore::GetInt(KEY_FIRST_OPEN, 0) == 0; }

void DialogNotification::saveFirstOpenApp(bool firtsCoins) {
  // The stored value is inverted: 1 means the first start is over, so a missing key, read as 0,
  // counts as a first start.
  KeyValueStore::SetInt(KEY_FIRST_OPEN, firtsCoins ? 0 : 1);
}

void DialogNotification::dontShowMore(const std::string& message_id, const std::string& package) {
  // `isDontShowMore` must build exactly the same key. Both trim their parts, so stray spaces in a
  // record do not bring a refused notification back.
  KeyValueStore::SetInt(KEY_NO_MORE + Utf8::trim(package) + Utf8::trim(message_id), 1);
}

bool DialogNotification::isDontShowMore(const std::string& message_id, const std::string& package) {
  return KeyValueStore::GetInt(KEY_NO_MORE + Utf8::trim(package) + Utf8::trim(message_id), 0) == 1;
}

// Fills in the dialog's texts, picture and buttons for the message type and activates the body
// last, so that it appears complete. Most parts may be absent from the scene; the body may not.
void DialogNotification::create(int MESSAGE_TYPE, const std::string& missatge, const std::string& package,
                                const std::string& message_id, const std::string& image, const std::string& url) {
  GameObject* body = gameObject().FindChild("Body");
  if (!body) return;
  // Set after the body is found, so a missing body does not use up the showing. `hideBody` leaves
  // it set, which keeps `showDialog` from running this again and adding a second set of listeners
  // to the same buttons.
  shaMostrat = true;
  body_ = body;

  GameObject* subtitle = body->FindChild("ImageBackground/PanelVertical/PanelSubtitle");
  GameObject* imageTitle = body->FindChild("ImageBackground/PanelVertical/PanelSubtitle/ImageTitleMessage");
  GameObject* title = body->FindChild("ImageBackground/PanelVertical/PanelSubtitle/TextTitleMessage");
  GameObject* text = body->FindChild("ImageBackground/PanelVertical/TextMessage");
  GameObject* button2 = body->FindChild("ImageBackground/Buttons2/Button2");
  GameObject* button1 = body->FindChild("ImageBackground/Buttons2/Button1");
  GameObject* button0 = body->FindChild("ImageBackground/Buttons2/Button0");
  setShown(imageTitle, false);
  setShown(subtitle, false);

  const bool withPicture =
      MESSAGE_TYPE == PUBLICITY || MESSAGE_TYPE == PUBLICITY_MESSAGE_FIX || MESSAGE_TYPE == PUBLICITY_MESSAGE_LINK;
  if (withPicture) {
    std::optional<engine::Sprite> picture = Base64ToImage(image);
    auto* shown = imageTitle ? imageTitle->GetComponent<engine::Image>() : nullptr;
    if (picture && shown) {
      shown->sprite = *picture;
      setShown(imageTitle, true);
    } else if (!picture) {
      // The new picture goes into the stored record for a later showing; this dialog stays without
      // one.
      StartSequence(downloadImage(getSplitInformation()));
    }
    // Shown even without a picture, because the title text sits inside this panel.
    setShown(subtitle, true);
  }

  std::string titleText, messageText;
  if (MESSAGE_TYPE == PUBLICITY_MESSAGE_FIX) {
    titleText = Idioma::getText("new_free_game");
    // For this type the message is the name put into the translated sentence.
    messageText = Utf8::replaceAll(Idioma::getText("msg_publicitat"), "#appname", missatge);
  } else if (MESSAGE_TYPE == PUBLICITY_MESSAGE_LINK) {
    // "New game: Try it" becomes the title "New game" and the text "Try it". A "#" already in the
    // message separates too, and pieces after the second are not shown.
    const std::vector<std::string> pieces = splitAt(Utf8::replaceAll(missatge, ": ", "#"), "#");
    // Caught in `showDialog`, which logs it; the body has not been activated by then.
    if (pieces.size() < 2) throw std::out_of_range("The message has no text after its title: \"" + missatge + "\"");
    titleText = pieces[0];
    messageText = pieces[1];
  } else {
    messageText = missatge;
  }
  setText(title, titleText);
  setText(text, messageText);

  engine::Button* main = button2 ? button2->GetComponent<engine::Button>() : nullptr;
  engine::Button* second = button1 ? button1->GetComponent<engine::Button>() : nullptr;
  engine::Button* third = button0 ? button0->GetComponent<engine::Button>() : nullptr;
  // Everything is shown first, so each case below needs to hide just the buttons it does not use.
  for (GameObject* each : {button2, button1, button0}) setShown(each, true);
  switch (MESSAGE_TYPE) {
    case CRITICAL_UPDATE:
      setLabel(main, BOTO_DESCARGAR);
      setShown(button1, false);
      setShown(button0, false);
      break;
    case PUBLICITY:
    case PUBLICITY_MESSAGE_FIX:
      setLabel(main, BOTO_DESCARGAR);
      setLabel(second, BOTO_DESPRES);
      setLabel(third, BOTO_NO_GRACIES);
      break;
    case INTERNAL_MESSAGE:
      setLabel(main, BOTO_OK);
      setShown(button1, false);
      setShown(button0, false);
      break;
    // Link messages land here, as does any positive type without a case of its own.
    default:
      setLabel(main, BOTO_OK);
      setLabel(second, BOTO_CANCELAR);
      setShown(button0, false);
      break;
  }

  mainButton_ = main;
  thirdButton_ = third;
  // The listeners test this reference before using it, so a click does nothing once it is null.
  // The strings are captured as copies because the parameters are references that may not outlive
  // this call.
  engine::Ref<DialogNotification> self(this);
  if (main) {
    main->onClick.AddListener([self, MESSAGE_TYPE, message_id, package, url] {
      if (self) self->onMainButton(MESSAGE_TYPE, message_id, package, url);
    });
  }
  if (second) {
    second->onClick.AddListener([self] {
      if (!self) return;
      self->hideBody();
      // The one button that snoozes: the dialog stays away for the rest of the day, whether the
      // label says later or cancel.
      saveTicks();
    });
  }
  if (third) {
    third->onClick.AddListener([self, message_id, package] {
      if (self) self->onThirdButton(message_id, package);
    });
  }
  body->SetActive(true);
}

void DialogNotification::onMainButton(int type, const std::string& message_id, const std::string& package,
                                      const std::string& url) {
  engine::Text* label = labelOf(mainButton_.get());
  // The label's text chooses the action, so it must still equal the translation of the tag
  // `create` put there. Link messages carry the OK label, skip this branch and open their address
  // below.
  if (label && label->text == Idioma::getText(BOTO_DESCARGAR)) {
    // Promotions are not offered again once followed. A critical update stores nothing here, so it
    // may return at the next start.
    if (type == PUBLICITY || type == PUBLICITY_MESSAGE_FIX) dontShowMore(message_id, package);
    Util::goToRateApp(package);
  }
  if (type == PUBLICITY_MESSAGE_LINK) Util::goToURL(url);
  hideBody();
}

void DialogNotification::onThirdButton(const std::string& message_id, const std::string& package) {
  engine::Text* label = labelOf(thirdButton_.get());
  // `create` gives this label to the two promotion types and hides the button for the others.
  if (label && label->text == Idioma::getText(BOTO_NO_GRACIES)) dontShowMore(message_id, package);
  hideBody();
}

void DialogNotification::hideBody() {
  if (body_) body_->SetActive(false);
}

// The record is taken by value because the sequence is suspended during the request and needs its
// own copy afterwards.
engine::Sequence DialogNotification::downloadImage(std::vector<std::string> info) {
  if (info.size() < 5) co_return;
  engine::WebRequest request = engine::WebRequest::GetTexture(URL_IMAGE + Util::MyEscapeURL(info[4]));
  co_await request.SendWebRequest();
  const auto result = request.result();
  // On failure the stored record keeps whatever picture field it had.
  if (result == engine::WebRequest::Result::ConnectionError || result == engine::WebRequest::Result::ProtocolError) {
    co_return;
  }
  // A record of five fields has no place for the picture.
  if (info.size() < 6) co_return;
  const std::shared_ptr<engine::Texture2D> texture = request.texture();
  // A texture that is missing or cannot be encoded clears the picture field. The whole record is
  // then written back with its other fields as they were passed in.
  info[5] = texture ? ImageToBase64(*texture).value_or("") : "";
  saveInformation(info);
}

std::optional<engine::Sprite> DialogNotification::Base64ToImage(const std::string& base64) {
  try {
    const std::vector<unsigned char> bytes = Base64::decode(base64);
    // The size is read from bytes 18 to 23, so anything shorter than 24 bytes cannot be a usable
    // picture.
    if (bytes.size() < 24) return std::nullopt;
    int width = 0, height = 0;
    GetImageSize(bytes, width, height);
    std::shared_ptr<engine::Texture2D> texture = engine::Texture2D::Create(width, height);
    if (!texture) return std::nullopt;
    texture->filterMode = engine::Texture2D::FilterMode::Point;
    // A picture that does not decode is taken as no picture: the dialog shows none and the
    // picture is downloaded again.
    if (!texture->LoadImage(bytes.data(), bytes.size())) return std::nullopt;
    // Uses the size of the texture after loading, not the one read from the header.
    const engine::Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return engine::Sprite::Create(texture, whole, {0.5f, 0.5f});
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void DialogNotification::GetImageSize(const std::vector<std::uint8_t>& imageData, int& width, int& height) {
  // In a PNG header, width and height are four-byte numbers, high byte first, at offsets 16 and
  // 20. These offsets read their lower halves, which covers sizes up to 65535.
  width = ReadInt(imageData, 18);
  height = ReadInt(imageData, 22);
}

int DialogNotification::ReadInt(const std::vector<std::uint8_t>& imageData, std::size_t offset) {
  // Bytes 2 and 88 give 2 * 256 + 88 = 600. An offset past the end throws, which `Base64ToImage`
  // turns into no picture.
  return imageData.at(offset) * 256 + imageData.at(offset + 1);
}

std::optional<std::string> DialogNotification::ImageToBase64(const engine::Texture2D& texture) {
  try {
    const std::optional<std::string> png = texture.EncodeToPNG();
    // Failing or empty encodings give no value instead of throwing, so `downloadImage` can still
    // save its record.
    if (!png || png->empty()) return std::nullopt;
    const std::string text = Base64::encode(std::vector<unsigned char>(png->begin(), png->end()));
    if (Utf8::isBlank(text)) return std::nullopt;
    return text;
  } catch (const std::exception& e) {
    Logs::exception(e);
    return std::nullopt;
  }
}
