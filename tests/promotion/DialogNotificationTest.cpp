/*
 * Drives the notification dialog from stored record to screen and from server reply back to the
 * store. A start shows the record an earlier start left in KeyValueStore, while a fetch from the
 * local server replaces that record for the next start. Most tests therefore store a record,
 * start, check the dialog, settle the transfers, then check the store or restart. The record is
 * fields joined by semicolons: identifier, type, package, text, picture name, picture data. Store,
 * clock, log and Outbox outlive Engine::shutdown(), so tests that loop over cases reset what the
 * next case depends on.
 */
#include "promotion/DialogNotification.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/base/Debug.h"
#include "platform/base/Outbox.h"
#include "platform/device/Application.h"
#include "platform/device/KeyValueStore.h"
#include "platform/device/WallClock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/net/WebTransfers.h"
#include "platform/sdk/PackageManager.h"
#include "platform/ui/Image.h"
#include "questions/Base64.h"
#include "tests/promotion/PromotionFixture.h"
#include "tests/support/TestPictures.h"
#include "toolkit/Utf8.h"

using namespace engine;
using Reply = LocalHttpServer::Reply;

namespace {

// Paths into the dialog's object tree. The button numbers run against their roles: the main button
// is Button2 and the third is Button0.
const std::string kBody = std::string(PromotionTest::kNotification) + "/Body";
const std::string kPanel = kBody + "/ImageBackground";
const std::string kMessage = kPanel + "/PanelVertical/TextMessage";
const std::string kTitle = kPanel + "/PanelVertical/PanelSubtitle/TextTitleMessage";
const std::string kSubtitle = kPanel + "/PanelVertical/PanelSubtitle";
const std::string kPicture = kPanel + "/PanelVertical/PanelSubtitle/ImageTitleMessage";
const std::string kMain = kPanel + "/Buttons2/Button2";
const std::string kSecond = kPanel + "/Buttons2/Button1";
const std::string kThird = kPanel + "/Buttons2/Button0";

// Gives a picture in the form the record's last field holds it. Base64 has no semicolon in its
// alphabet, so the data cannot split the record.
std::string base64Png(int width, int height) {
  const std::string png = testpictures::png(width, height, {200, 30, 30, 255}, {30, 30, 200, 255});
  return Base64::encode(std::vector<unsigned char>(png.begin(), png.end()));
}

// The default "absent" tells a key that was not written from a snooze reset to "0"; the tests
// below expect both.
std::string ticksStored() { return KeyValueStore::GetString(DialogNotification::KEY_TICKS, "absent"); }

// Counts over the whole log, so a test that expects an exact number calls Debug::clear() before
// the start it measures.
int exceptionLines() {
  return static_cast<int>(std::count_if(Debug::entries().begin(), Debug::entries().end(),
                                        [](const Debug::Entry& e) { return e.severity == LogSeverity::Exception; }));
}

// Starts from a copy of the current configuration, so that the other settings stay as they were.
void usePlatform(RuntimePlatform platform) {
  Application::Config config = Application::config();
  config.platform = platform;
  Application::configure(config);
}

class DialogNotificationTest : public PromotionTest {};

// Two starts show the whole cycle. The first has no KEY_FIRST_OPEN yet, so it hides even a stored
// message, but its fetch overwrites the record and the key becomes 1. The second shows the fetched
// record and sends its identifier as lastDialogId.
TEST_F(DialogNotificationTest, FirstCreationShowsNothingAndStillFetches) {
  KeyValueStore::SetString(DialogNotification::KEY_INFORMATION, "1;5;com.orvel.other;Stored message;;");
  serve(reply({"2", "5", "com.orvel.other", "Fetched message", "", ""}));
  start();
  EXPECT_FALSE(shown(kBody)) << "nothing is shown on the first start, whatever is stored";
  settle();
  EXPECT_EQ(stored(), "2;5;com.orvel.other;Fetched message;;");
  EXPECT_EQ(KeyValueStore::GetInt(DialogNotification::KEY_FIRST_OPEN, 0), 1);

  restart();
  EXPECT_TRUE(shown(kBody)) << "the next start shows what the first one fetched";
  EXPECT_EQ(text(kMessage), "Fetched message");
  EXPECT_TRUE(DialogNotification::shaMostrat);
  settle();
  ASSERT_EQ(notificationRequests().size(), 2u);
  EXPECT_NE(notificationRequests()[1].find("&lastDialogId=2&"), std::string::npos) << notificationRequests()[1];
}

TEST_F(DialogNotificationTest, TheRequestCarriesTheGameInItsOrder) {
  std::string version = Application::version();
  std::erase(version, '.');
  ASSERT_FALSE(version.empty());
  start();
  settle();
  ASSERT_EQ(notificationRequests().size(), 1u);
  EXPECT_EQ(notificationRequests()[0],
            "/notification?package=com.orvel.krasp&platform=LinuxPlayer&language=en"
            "&lastDialogId=&version=" +
                version + "&lang=en")
      << "nothing stored yet: an empty lastDialogId; the version without its dots (" << Application::version() << ")";
  bool logged = std::any_of(Debug::entries().begin(), Debug::entries().end(),
                            [this](const Debug::Entry& e) { return e.text == server_.url(notificationRequests()[0]); });
  EXPECT_TRUE(logged) << "the full address goes to the log";

  // The platform name, both language parameters and the identifier change together here. IDIOMA
  // feeds language as well as lang, and the identifier "id 7&x" is percent-encoded to id%207%26x,
  // so its ampersand does not start a new parameter.
  usePlatform(RuntimePlatform::Android);
  KeyValueStore::SetString("IDIOMA", "ca");
  storeEarlier("id 7&x;5;com.orvel.other;Hola;;");
  restart();
  settle();
  ASSERT_EQ(notificationRequests().size(), 2u);
  EXPECT_EQ(notificationRequests()[1],
            "/notification?package=com.orvel.krasp&platform=Android&language=ca"
            "&lastDialogId=id%207%26x&version=" +
                version + "&lang=ca")
      << "a stored identifier cannot break the request or add to it";
}

// A snooze is the day's tick count under KEY_TICKS. The fetch compares identifier and package with
// the stored record, ignoring spaces around them, and writes "0" when either differs. The clock is
// held so that the start and the restart fall on one date.
TEST_F(DialogNotificationTest, TheSnoozeHoldsForTheDayUnlessANewMessageComes) {
  WallClock::hold(*WallClock::parse("2027-03-10T12:00:00Z"));
  struct Case {
    const char* what;
    std::vector<std::string> fetched;
    bool snoozeKept;
  };
  const std::vector<Case> cases = {
      {"the same message again", {"7", "5", "com.orvel.a", "Hello", "", ""}, true},
      {"the same message, padded", {" 7 ", "5", " com.orvel.a", "Hello", "", ""}, true},
      {"a new identifier", {"8", "5", "com.orvel.a", "Hello", "", ""}, false},
      {"another package", {"7", "5", "com.orvel.b", "Hello", "", ""}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::shutdown();
    // The wipe has to come before storeEarlier(), or it would take the new record with it. It also
    // removes the snooze the previous case left.
    KeyValueStore::DeleteAll();
    storeEarlier("7;5;com.orvel.a;Hello;;");
    const std::string today = std::to_string(DialogNotification::todayTicks());
    KeyValueStore::SetString(DialogNotification::KEY_TICKS, today);
    serve(reply(c.fetched));
    start();
    EXPECT_FALSE(shown(kBody)) << "snoozed today";
    settle();
    // The snooze is judged after settle() because the reply decides it: equal identifier and
    // package leave today's ticks, anything else resets them and lets the restart show the
    // message.
    EXPECT_EQ(ticksStored(), c.snoozeKept ? today : "0");
    restart();
    EXPECT_EQ(shown(kBody), !c.snoozeKept) << "a new message shows on the next start, even on the same day";
  }

  // A kept snooze ends with the day.
  Engine::shutdown();
  KeyValueStore::DeleteAll();
  storeEarlier("7;5;com.orvel.a;Hello;;");
  KeyValueStore::SetString(DialogNotification::KEY_TICKS, std::to_string(DialogNotification::todayTicks()));
  // The ticks were stored before the clock moves, so they name 10 March while the start runs on 11
  // March. The two no longer match and the dialog shows.
  WallClock::advance(std::chrono::hours(24));
  start();
  EXPECT_TRUE(shown(kBody)) << "shown again on a later date";
}

TEST_F(DialogNotificationTest, SnoozeDaysAreTicksOfTheLocalDate) {
  WallClock::hold(*WallClock::parse("2027-03-10T23:30:00Z"));
  // POSIX zone strings count westward, so -10 means ten hours east of UTC. 23:30 becomes 09:30 on
  // the next day, and tzset() makes the C library take up the change.
  setenv("TZ", "XST-10", 1);  // ten hours ahead: already 11 March there
  tzset();
  // 0001-01-01 to 2027-03-11 is 740050 days.
  EXPECT_EQ(DialogNotification::todayTicks(), 740050LL * 864000000000LL);
  DialogNotification::saveTicks();
  EXPECT_EQ(ticksStored(), "639403200000000000");
  // The zone belongs to the whole process, so it is removed before the next test. An ASSERT above
  // would return early on failure and leave it set.
  unsetenv("TZ");
  tzset();
  KeyValueStore::SetString(DialogNotification::KEY_TICKS, "not a number");
  EXPECT_EQ(DialogNotification::getTicks(), 0) << "an unreadable snooze day is none";
}

TEST_F(DialogNotificationTest, InstalledPackagesAreNeverShown) {
  struct Case {
    RuntimePlatform platform;
    const char* package;
    bool shownExpected;
  };
  const std::vector<Case> cases = {
      {RuntimePlatform::Android, "com.orvel.krasp", false},  // the game's own
      {RuntimePlatform::Android, "com.orvel.installed", false},
      {RuntimePlatform::Android, "com.orvel.elsewhere", true},
      {RuntimePlatform::LinuxPlayer, "com.orvel.krasp", true},  // no installed test off Android
  };
  // The list leaves out the game's own package, yet the first case expects that one to be hidden
  // on Android too.
  PackageManager::setInstalledPackages({"com.orvel.installed"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.package);
    Engine::shutdown();
    usePlatform(c.platform);
    storeEarlier(std::string("3;2;") + c.package + ";Update me;;");
    start();
    EXPECT_EQ(shown(kBody), c.shownExpected);
  }
}

TEST_F(DialogNotificationTest, ASemicolonInTheTextShiftsTheStoredFields) {
  KeyValueStore::SetInt(DialogNotification::KEY_FIRST_OPEN, 1);
  // Fields are joined without escaping, so the semicolon in the text adds a field. Splitting gives
  // 9, 5, com.orvel.other, Hello, " world", pic and a last empty one: seven instead of six, with
  // the picture name now where the picture data belongs.
  serve(reply({"9", "5", "com.orvel.other", "Hello; world", "pic", ""}));
  start();
  settle();
  EXPECT_EQ(stored(), "9;5;com.orvel.other;Hello; world;pic;") << "stored as sent";
  const auto fields = DialogNotification::getSplitInformation();
  ASSERT_EQ(fields.size(), 7u);
  EXPECT_EQ(fields[4], " world");
  EXPECT_EQ(fields[5], "pic");
  restart();
  EXPECT_TRUE(shown(kBody));
  EXPECT_EQ(text(kMessage), "Hello") << "the text ends at the semicolon";
}

// The type picks the labels, the number of buttons and whether title and picture appear. Type 12
// has no set of its own in this table: it gets the same OK and Close as types 2, 5 and 7, and no
// picture.
TEST_F(DialogNotificationTest, TheButtonsFollowTheType) {
  struct Case {
    int type;
    const char* main;
    const char* second;  // null: hidden
    const char* third;
  };
  const std::vector<Case> cases = {
      {1, "Download", nullptr, nullptr}, {2, "OK", "Close", nullptr},  {3, "Download", "Later", "No, thanks"},
      {4, "OK", nullptr, nullptr},       {5, "OK", "Close", nullptr},  {6, "Download", "Later", "No, thanks"},
      {7, "OK", "Close", nullptr},       {12, "OK", "Close", nullptr},
  };
  const std::string picture = base64Png(300, 200);
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    Engine::shutdown();
    // The record carries a picture and a ": " for every type, so a hidden picture is due to the
    // type and not to missing data. Type 7 needs the separator to be shown at all.
    storeEarlier("5;" + std::to_string(c.type) + ";com.orvel.other;Title: text;pic;" + picture);
    start();
    ASSERT_TRUE(shown(kBody));
    EXPECT_EQ(text(kMain), c.main);
    EXPECT_EQ(shown(kSecond), c.second != nullptr);
    if (c.second) {
      EXPECT_EQ(text(kSecond), c.second);
    }
    EXPECT_EQ(shown(kThird), c.third != nullptr);
    if (c.third) {
      EXPECT_EQ(text(kThird), c.third);
    }
    const bool withPicture = c.type == 3 || c.type == 6 || c.type == 7;
    EXPECT_EQ(shown(kSubtitle), withPicture);
    EXPECT_EQ(shown(kPicture), withPicture);
  }
}

TEST_F(DialogNotificationTest, WhatEachButtonDoes) {
  WallClock::hold(*WallClock::parse("2027-03-10T12:00:00Z"));
  struct Case {
    const char* what;
    int type;
    std::string button;
    bool marksNoMore;
    bool opensStore;
    bool snoozes;
    bool opensLink;
  };
  // The second button snoozes in every case here. The main button opens the store for types 1, 3
  // and 6, opens the link for 7, and otherwise just closes. Types 3 and 6 also mark the message no
  // more, but the critical update does not, so its download leaves it free to return.
  const std::vector<Case> cases = {
      {"critical update, download", 1, kMain, false, true, false, false},
      {"update, OK", 2, kMain, false, false, false, false},
      {"update, close", 2, kSecond, false, false, true, false},
      {"publicity, download", 3, kMain, true, true, false, false},
      {"publicity, later", 3, kSecond, false, false, true, false},
      {"publicity, no thanks", 3, kThird, true, false, false, false},
      {"internal message, OK", 4, kMain, false, false, false, false},
      {"message, close", 5, kSecond, false, false, true, false},
      {"fixed publicity, download", 6, kMain, true, true, false, false},
      {"link, OK", 7, kMain, false, false, false, true},
      {"link, close", 7, kSecond, false, false, true, false},
  };
  // The key is the prefix, the package and the identifier run together. The record below pads both
  // with spaces, so this key is found only if they are trimmed first.
  const std::string noMore = "NO_MOREcom.orvel.promoted42";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::shutdown();
    KeyValueStore::DeleteAll();
    // The Outbox keeps entries across a shutdown. Without this the store and link checks would
    // count what earlier cases opened.
    Outbox::clear();
    storeEarlier(" 42 ;" + std::to_string(c.type) + "; com.orvel.promoted ;News: https://example.invalid/news;pic;" +
                 base64Png(16, 16));
    start();
    ASSERT_TRUE(shown(kBody));
    click(c.button);
    EXPECT_FALSE(shown(kBody)) << "every button closes the dialog";
    EXPECT_EQ(KeyValueStore::GetInt(noMore, 0), c.marksNoMore ? 1 : 0);
    auto store = Outbox::find("Util.goToRateApp");
    EXPECT_EQ(store.size(), c.opensStore ? 1u : 0u);
    if (c.opensStore && !store.empty()) {
      EXPECT_EQ(store[0].args, std::vector<std::string>{"com.orvel.promoted"});
    }
    EXPECT_EQ(ticksStored(), c.snoozes ? std::to_string(DialogNotification::todayTicks()) : "absent");
    auto links = Outbox::find("open_url");
    // Looks for the exact link among all open_url entries instead of counting them, so an entry
    // with another address neither passes nor fails the case.
    const bool linkOpened = std::any_of(links.begin(), links.end(), [](const OutboxEntry& e) {
      return e.args == std::vector<std::string>{"https://example.invalid/news"};
    });
    EXPECT_EQ(linkOpened, c.opensLink);
    if (c.marksNoMore) {
      // None of the cases that mark the message also snoozes it, so after the restart the mark
      // alone keeps the dialog hidden.
      restart();
      EXPECT_FALSE(shown(kBody)) << "a message marked no more never shows again";
    }
  }
}

TEST_F(DialogNotificationTest, TitleAndTextByType) {
  const std::string picture = base64Png(16, 16);
  // For type 6 the title is fixed and the text field is only a name, put into a ready sentence.
  storeEarlier("1;6;com.orvel.wordrush;Word Rush;pic;" + picture);
  start();
  EXPECT_EQ(text(kTitle), "New free game!");
  EXPECT_EQ(text(kMessage), "Try Word Rush, our new free game!");

  Engine::shutdown();
  Outbox::clear();
  storeEarlier("2;7;com.orvel.games;Orvel news: http://127.0.0.1:1/a: b#c;pic;" + picture);
  start();
  EXPECT_EQ(text(kTitle), "Orvel news");
  EXPECT_EQ(text(kMessage), "http://127.0.0.1:1/a") << "the text ends at the next separator";
  click(kMain);
  auto links = Outbox::find("open_url");
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].args[0], "http://127.0.0.1:1/a: b#c") << "the link is all after the first \": \"";

  Engine::shutdown();
  // Type 5 does not split its text: the same separator stays in the message and the title is
  // empty.
  storeEarlier("3;5;com.orvel.games;Plain: text;pic;" + picture);
  start();
  EXPECT_EQ(text(kTitle), "");
  EXPECT_EQ(text(kMessage), "Plain: text");

  // A link message without a second piece is not shown, but counts as shown for this start.
  Engine::shutdown();
  Debug::clear();
  storeEarlier("4;7;com.orvel.games;No separator here;pic;" + picture);
  start();
  EXPECT_FALSE(shown(kBody));
  EXPECT_TRUE(DialogNotification::shaMostrat);
  EXPECT_EQ(exceptionLines(), 1);
}

TEST_F(DialogNotificationTest, AStoredPictureIsShownAndAMissingOneDownloaded) {
  storeEarlier("3;3;com.orvel.sudoku;Play it;sudoku;" + base64Png(300, 200));
  start();
  ASSERT_TRUE(shown(kPicture));
  const Sprite& sprite = object(kPicture).GetComponent<Image>()->sprite;
  ASSERT_TRUE(sprite.texture);
  EXPECT_EQ(sprite.texture->width(), 300);
  EXPECT_EQ(sprite.texture->height(), 200);
  EXPECT_EQ(sprite.texture->filterMode, Texture2D::FilterMode::Point);
  EXPECT_EQ(sprite.rect, (Rect{0, 0, 300, 200}));
  settle();
  // rfind with position 0 can match only at the very start, so this asks whether the target begins
  // with /image. A stored picture must not be downloaded again.
  for (const auto& target : server_.requests()) EXPECT_EQ(target.rfind("/image", 0), std::string::npos) << target;

  // Field 5 empty: no picture in this dialog, a download that fills the record, the
  // picture on the next start. The host's JPEG is kept as PNG.
  Engine::shutdown();
  storeEarlier("3;3;com.orvel.sudoku;Play it;sudoku;");
  // The reply repeats the stored record with field 5 still empty, so the fetch cannot supply the
  // picture itself; it has to come from /image.
  serve(reply({"3", "3", "com.orvel.sudoku", "Play it", "sudoku", ""}));
  server_.route("/image",
                Reply::whole(200, testpictures::jpeg(64, 48, {255, 0, 0, 255}, {0, 0, 255, 255}), "image/jpeg"));
  start();
  EXPECT_TRUE(shown(kBody));
  EXPECT_TRUE(shown(kSubtitle));
  EXPECT_FALSE(shown(kPicture));
  settle();
  const std::vector<std::string> requests = server_.requests();
  const auto images = std::count(requests.begin(), requests.end(), "/image?export=view&id=sudoku");
  EXPECT_EQ(images, 2) << "one download for the stored record, one for the fetched reply";
  const auto fields = DialogNotification::getSplitInformation();
  ASSERT_EQ(fields.size(), 6u);
  const std::vector<unsigned char> png = Base64::decode(fields[5]);
  // 24 bytes reach to the end of the height in a PNG header: 8 of signature, 8 of chunk length and
  // name, 4 of width, 4 of height. The checks below read inside that range. Byte 0 is not a
  // letter, so the name PNG starts at byte 1.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG") << "re-encoded as PNG";
  // The width lies big-endian in bytes 16 to 19. Reading at 18 takes its low two bytes, enough for
  // 64.
  EXPECT_EQ(DialogNotification::ReadInt(std::vector<std::uint8_t>(png.begin(), png.end()), 18), 64);
  restart();
  ASSERT_TRUE(shown(kPicture));
  EXPECT_EQ(object(kPicture).GetComponent<Image>()->sprite.texture->width(), 64);
}

TEST_F(DialogNotificationTest, PictureHeadersGiveTheirLowSixteenBits) {
  const std::string png = testpictures::png(300, 200, {0, 0, 0, 255});
  const std::vector<std::uint8_t> bytes(png.begin(), png.end());
  int width = 0, height = 0;
  DialogNotification::GetImageSize(bytes, width, height);
  EXPECT_EQ(width, 300);
  EXPECT_EQ(height, 200);
  // 70000 is 65536 + 4464, so the low sixteen bits read 4464. A size from this reader is right
  // only up to 65535.
  const std::string wide = testpictures::pngHeaderOnly(70000, 200);
  EXPECT_EQ(DialogNotification::ReadInt(std::vector<std::uint8_t>(wide.begin(), wide.end()), 18), 70000 & 0xffff);

  auto sprite = DialogNotification::Base64ToImage(Base64::encode(std::vector<unsigned char>(png.begin(), png.end())));
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->pivot, (Vector2{0.5f, 0.5f}));
  // Four ways to fail, each giving no sprite: nothing at all, text that is not Base64, bytes that
  // are no picture, and a PNG header without pixel data.
  for (const std::string& bad : {std::string(""), std::string("not base64!"), Base64::encode({1, 2, 3, 4}),
                                 Base64::encode(std::vector<unsigned char>(wide.begin(), wide.end()))}) {
    EXPECT_FALSE(DialogNotification::Base64ToImage(bad)) << bad;
  }
  auto texture = Texture2D::Create(1, 1);
  ASSERT_TRUE(texture->LoadImage(png));
  auto text = DialogNotification::ImageToBase64(*texture);
  ASSERT_TRUE(text);
  auto again = DialogNotification::Base64ToImage(*text);
  ASSERT_TRUE(again);
  // PNG is lossless, so a picture must come through encoding and decoding with the same pixels.
  EXPECT_EQ(again->texture->pixels(), texture->pixels());
}

/// The stored record before each bad reply.
const std::string kEarlier = "1;5;com.orvel.other;Earlier;;";

TEST_F(DialogNotificationTest, BadRepliesStoreOnlyWhatTheRulesAllow) {
  const std::string valid = reply({"2", "5", "com.orvel.other", "Fetched", "", ""});
  struct Case {
    const char* what;
    Reply served;
    std::string expected;
  };
  // A reply replaces the record only if it is an array of enough fields: four are too few, while
  // BadPicturesLeaveTheFieldEmpty has five accepted. The contents are hardly judged. Backslash
  // escapes stay as sent, each invalid UTF-8 byte becomes U+FFFD (so \xff\xfe gives two), and the
  // type "five" is stored, to be refused only when a start tries to show it.
  const std::vector<Case> cases = {
      {"a reply that never comes", Reply::never(), kEarlier},
      {"a reply that trickles", Reply::trickle(valid, std::chrono::milliseconds(100)), kEarlier},
      {"a 500 with a page", Reply::whole(500, "<html>Internal Server Error</html>"), kEarlier},
      {"a 500 with an array: any status is read", Reply::whole(500, valid), "2;5;com.orvel.other;Fetched;;"},
      {"an empty body", Reply::whole(200, ""), kEarlier},
      {"an empty array", Reply::whole(200, "[]"), kEarlier},
      {"four fields", Reply::whole(200, reply({"2", "5", "com.orvel.other", "Four"})), kEarlier},
      {"a body of 5 MB", Reply::whole(200, "[\"" + std::string(5 * 1024 * 1024, 'x') + "\"]"), kEarlier},
      {"not an array", Reply::whole(200, "{\"id\": \"2\", \"type\": 5}"), kEarlier},
      {"escaped quotes and a Unicode escape",
       Reply::whole(200, reply({"2", "5", "com.orvel.other", "say \\\"hi\\\" caf\\u00e9", "", ""})),
       "2;5;com.orvel.other;say \\\"hi\\\" caf\\u00e9;;"},
      {"invalid UTF-8", Reply::whole(200, reply({"2", "5", "com.orvel.other", "caf\xff\xfe", "", ""})),
       "2;5;com.orvel.other;caf\xef\xbf\xbd\xef\xbf\xbd;;"},
      {"a type that is not a number", Reply::whole(200, reply({"2", "five", "com.orvel.other", "T", "", ""})),
       "2;five;com.orvel.other;T;;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::shutdown();
    KeyValueStore::DeleteAll();
    storeEarlier(kEarlier);
    server_.route("/notification", c.served);
    start();
    // Taken after the start, so the difference counts the frames that ran while the transfer was
    // pending. More than one means that waiting for the server does not block the frame loop.
    const std::int64_t firstFrame = Time::frameCount();
    settle();
    EXPECT_EQ(stored(), c.expected);
    EXPECT_TRUE(Utf8::isValid(stored()));
    EXPECT_GT(Time::frameCount() - firstFrame, 1) << "the frames went on";
    EXPECT_EQ(WebTransfers::running(), 0u);
  }
}

TEST_F(DialogNotificationTest, ServerDownChangesNothing) {
  // A server is started just to get an address with a real port, then stopped, so that the request
  // goes to a port where it no longer answers.
  LocalHttpServer gone;
  DialogNotification::pathNotification = gone.url("/notification");
  gone.stop();
  storeEarlier(kEarlier);
  KeyValueStore::SetString(DialogNotification::KEY_TICKS, "0");
  start();
  settle();
  EXPECT_EQ(stored(), kEarlier);
  EXPECT_EQ(ticksStored(), "0");
  EXPECT_TRUE(shown(kBody)) << "the stored message still shows";
}

TEST_F(DialogNotificationTest, BadTypesAreNeverShownAndLogged) {
  // The first three do not fit a 16-bit number: "five" has no digits, and 70000 and -40000 lie
  // outside -32768 to 32767. 0 and -3 parse but name no message type, so they are passed over
  // without a log line. In neither case does the start count as having shown something.
  for (const char* type : {"five", "70000", "-40000", "0", "-3"}) {
    SCOPED_TRACE(type);
    Engine::shutdown();
    Debug::clear();
    storeEarlier(std::string("1;") + type + ";com.orvel.other;T;;");
    start();
    EXPECT_FALSE(shown(kBody));
    EXPECT_FALSE(DialogNotification::shaMostrat);
    const bool number = std::string(type) == "0" || std::string(type) == "-3";
    EXPECT_EQ(exceptionLines(), number ? 0 : 1) << "not a 16-bit number: one exception line";
  }
}

TEST_F(DialogNotificationTest, BadPicturesLeaveTheFieldEmpty) {
  // The first 33 bytes hold the signature and the whole header chunk. Cut at 60, the file still
  // claims 64 x 64 but its pixel data is incomplete.
  const std::string truncated = testpictures::png(64, 64, {1, 2, 3, 255}).substr(0, 60);
  struct Case {
    const char* what;
    Reply served;
    std::string field5;
  };
  const std::vector<Case> cases = {
      {"not a picture", Reply::whole(200, "<html>hello</html>", "text/html"), ""},
      {"a PNG whose header claims 70000 pixels",
       Reply::whole(200, testpictures::pngHeaderOnly(70000, 100), "image/png"), ""},
      {"a truncated PNG", Reply::whole(200, truncated, "image/png"), ""},
      {"a missing picture: the record keeps what was sent", Reply::whole(404, "no"), "as sent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::shutdown();
    KeyValueStore::DeleteAll();
    KeyValueStore::SetInt(DialogNotification::KEY_FIRST_OPEN, 1);
    // Field 5 arrives filled with text that is no picture, which makes the outcomes
    // distinguishable: a 200 that cannot be decoded empties the field, while a 404 leaves the text
    // in place.
    serve(reply({"2", "3", "com.orvel.other", "Promo", "pic", "as sent"}));
    server_.route("/image", c.served);
    start();
    settle();
    EXPECT_EQ(stored(), "2;3;com.orvel.other;Promo;pic;" + c.field5);
    restart();
    EXPECT_TRUE(shown(kBody)) << "the message shows without a picture";
    EXPECT_FALSE(shown(kPicture));
  }

  // A five-field record has no place for the picture: the download stores nothing.
  Engine::shutdown();
  KeyValueStore::DeleteAll();
  KeyValueStore::SetInt(DialogNotification::KEY_FIRST_OPEN, 1);
  serve(reply({"2", "3", "com.orvel.other", "Promo", "pic"}));
  // A good picture this time, so that the missing sixth field is the only thing that keeps it out
  // of the record.
  server_.route("/image", Reply::whole(200, testpictures::png(8, 8, {1, 2, 3, 255}), "image/png"));
  start();
  settle();
  EXPECT_EQ(stored(), "2;3;com.orvel.other;Promo;pic");
}

TEST_F(DialogNotificationTest, AFetchEndsWithItsScreenAndStoresNothing) {
  server_.route("/notification", Reply::never());
  storeEarlier(kEarlier);
  start();
  // A few frames let the request begin. settle() would not do here:
  // BadRepliesStoreOnlyWhatTheRulesAllow expects no transfer running after it, even for a reply
  // that never comes.
  frames(5);
  ASSERT_EQ(WebTransfers::running(), 1u);
  Engine::shutdown();
  EXPECT_EQ(WebTransfers::running(), 0u) << "the transfer ended with the screen";
  EXPECT_EQ(stored(), kEarlier);
}

}  // namespace
