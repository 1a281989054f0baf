/*
 * These tests check what Util hands to the platform when the player writes a mail, opens a store
 * page or shares a result: addresses, intents and share sheets are read back from the outbox
 * instead of leaving the program. The platform is switched through the application's
 * configuration, because the same call takes a different route on Android, iPhone and desktop. The
 * screenshot tests add a one-camera scene and a held clock, so that the picture's colour and its
 * file name can be predicted.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ads/IphoneId.h"
#include "core/Configuration.h"
#include "language/Idioma.h"
#include "platform/base/Outbox.h"
#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "platform/device/WallClock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/HeadlessBackend.h"
#include "platform/ui/Camera.h"
#include "services/Util.h"
#include "tests/support/TestEnvironment.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

class SharingTest : public KraspTest {
 protected:
  // Works on a copy of the current configuration, so everything except the platform stays as it
  // was.
  static void usePlatform(RuntimePlatform platform) {
    auto config = Application::config();
    config.platform = platform;
    Application::configure(config);
  }
  /// The one address opened since the last call.
  static std::string openedUrl() {
    // The outbox is cleared whatever was found, so each call sees only what was opened since the
    // one before. A count other than one comes back as text such as "<2 addresses opened>", which
    // matches no expected address and shows the reason in the failure message.
    auto opened = Outbox::find("open_url");
    Outbox::clear();
    if (opened.size() != 1) return "<" + std::to_string(opened.size()) + " addresses opened>";
    return opened[0].args[0];
  }
  static std::string decode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // An escape needs two characters after the percent sign: "%2B" becomes byte 0x2B, a plus
      // sign, while a cut-off "%2" at the end is copied unchanged. A plus sign is not turned into
      // a space.
      if (text[i] == '%' && i + 2 < text.size()) {
        out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        out += text[i];
      }
    }
    return out;
  }
  /// The query fields of a "mailto:" address, still encoded.
  static std::map<std::string, std::string> query(const std::string& url) {
    std::map<std::string, std::string> fields;
    // The position rests on the '?' first and then on each '&'. For "?subject=a&body=b" the first
    // pass stores subject and moves to the '&', the second stores body and ends the loop because
    // no further '&' is found. Splitting before decoding is sound because an '&' or '=' inside a
    // value is escaped as %26 or %3D.
    std::size_t at = url.find('?');
    while (at != std::string::npos) {
      std::size_t end = url.find('&', at + 1);
      std::string field = url.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
      // Without an '=' both substr calls return the whole field, since npos + 1 wraps to 0. A
      // repeated key keeps its last value.
      fields[field.substr(0, field.find('='))] = field.substr(field.find('=') + 1);
      at = end;
    }
    return fields;
  }
};

TEST_F(SharingTest, EscapingKeepsOnlyUnreservedCharactersAndWritesSpacesAsPercent20) {
  struct Case {
    std::string in, out;
  };
  // Escaping works on bytes, not characters: the "ç" is two bytes in UTF-8 and becomes %C3%A7. The
  // percent sign is escaped too, without which decoding would be ambiguous.
  for (const Case& c : {Case{"Game bugs", "Game%20bugs"}, Case{"1+1", "1%2B1"}, Case{"A-z_0.9~", "A-z_0.9~"},
                        Case{"a&b=c?d#e/f", "a%26b%3Dc%3Fd%23e%2Ff"}, Case{"\r\n", "%0D%0A"},
                        Case{"plaça", "pla%C3%A7a"}, Case{"%", "%25"}, Case{"", ""}}) {
    EXPECT_EQ(Util::MyEscapeURL(c.in), c.out) << c.in;
    EXPECT_EQ(decode(Util::MyEscapeURL(c.in)), c.in) << "decodes back: " << c.in;
  }
  EXPECT_EQ(Util::MyEscapeURL("a b+c").find('+'), std::string::npos) << "no plus sign is left to be read as a space";
}

TEST_F(SharingTest, BugReportMailCarriesTheIdentityInItsOrder) {
  Util::SendEmail();
  std::string url = openedUrl();
  // Searching backwards from position 0 makes this a test of how the address begins.
  ASSERT_EQ(url.rfind("mailto:support@orvel-games.example?", 0), 0u) << url;
  auto fields = query(url);
  EXPECT_EQ(fields["subject"], "Game%20bugs");
  // The body holds the package, the language and the version line in that order, separated by
  // CRLF. Without a message it starts with an empty line.
  EXPECT_EQ(decode(fields["body"]), "\r\ncom.orvel.krasp\r\nen\r\n\r\n--- Krasp " + Application::version() + " ---\r\n\r\n");
  EXPECT_EQ(fields["body"].find('+'), std::string::npos);

  Idioma::saveIdioma("ca");
  // The message goes in front of the same block. Its own closing CRLF and the block's leading one
  // make the empty line between them, and the language line now follows the saved "ca".
  Util::SendEmail("2- one question?\r\n\r\n1- another one\r\n");
  fields = query(openedUrl());
  EXPECT_EQ(decode(fields["body"]), "2- one question?\r\n\r\n1- another one\r\n\r\ncom.orvel.krasp\r\nca\r\n\r\n--- Krasp " +
                                        Application::version() + " ---\r\n\r\n");
}

TEST_F(SharingTest, TheSupportAddressComesFromTheConfiguration) {
  fs::path overlay = dataDir() / "local.conf";
  // The stream is a temporary that is destroyed at the end of this statement, so the file is
  // flushed and closed before load reads it.
  std::ofstream(overlay) << "supportEmail = bugs@test.example\nandroidStoreHost = store.test.example\n";
  Configuration::load(overlay);
  Util::SendEmail();
  EXPECT_EQ(openedUrl().rfind("mailto:bugs@test.example?subject=", 0), 0u);
  EXPECT_EQ(Util::getDownloadLink(), "https://store.test.example/store/apps/details?id=com.orvel.krasp");
}

TEST_F(SharingTest, StoreLinksFollowThePlatform) {
  struct Case {
    RuntimePlatform platform;
    std::string ownStore, otherStore, publisher, download;
  };
  const std::string iosOwn = "apps.orvel-games.example/app/id1000000001";
  const std::string search = "market://search?q=Orvel Games";
  const std::string androidDownload = "https://play.orvel-games.example/store/apps/details?id=com.orvel.krasp";
  const std::string developer = "https://apps.orvel-games.example/developer/orvel-games/id1000000002";
  // The macOS editor behaves as the iPhone does, and Linux and the Windows editor share one search
  // for all three store pages. On the iPhone route a package with no known number is placed after
  // "id" as it is, which gives "idcom.orvel.other".
  for (const Case& c : {
           Case{RuntimePlatform::Android, "market://details?id=com.orvel.krasp", "market://details?id=com.orvel.other",
                "market://search?q=pub:Orvel+Games", androidDownload},
           Case{RuntimePlatform::IPhonePlayer, "itms-apps://" + iosOwn,
                "itms-apps://apps.orvel-games.example/app/idcom.orvel.other", developer, "https://" + iosOwn},
           Case{RuntimePlatform::OSXEditor, "itms-apps://" + iosOwn,
                "itms-apps://apps.orvel-games.example/app/idcom.orvel.other", developer, "https://" + iosOwn},
           Case{RuntimePlatform::LinuxPlayer, search, search, search, androidDownload},
           Case{RuntimePlatform::WindowsEditor, search, search, search, androidDownload},
       }) {
    usePlatform(c.platform);
    const char* name = runtimePlatformName(c.platform);
    Util::goToRateApp();
    // Reading the address also empties the outbox, so each of the four openings is checked on its
    // own.
    EXPECT_EQ(openedUrl(), c.ownStore) << name;
    Util::goToRateThisApp();
    EXPECT_EQ(openedUrl(), c.ownStore) << name;
    Util::goToRateApp("com.orvel.other");
    EXPECT_EQ(openedUrl(), c.otherStore) << name;
    Util::goToMyAPPs();
    EXPECT_EQ(openedUrl(), c.publisher) << name;
    EXPECT_EQ(Util::getDownloadLink(), c.download) << name;
  }
  EXPECT_EQ(IphoneId::getIphoneId("com.orvel.krasp"), "com.orvel.krasp") << "off the iPhone the package comes back";
}

TEST_F(SharingTest, PublisherPageAndPlainLinksOpenAsGiven) {
  Util links;
  links.goToOrvelWeb();
  EXPECT_EQ(openedUrl(), "https://social.orvel-games.example/orvelgames");
  // The space stays as it is: goToURL passes the address on without the escaping that the mail
  // fields get.
  Util::goToURL("https://example.org/a?b=c d");
  EXPECT_EQ(openedUrl(), "https://example.org/a?b=c d");
}

TEST_F(SharingTest, SharingGoesToTheIntentOnAndroidAndTheShareSheetOnIphone) {
  const std::string link = "https://play.orvel-games.example/store/apps/details?id=com.orvel.krasp";
  usePlatform(RuntimePlatform::Android);
  Util::share("I scored 40");
  auto intents = Outbox::find("Android.startActivity");
  ASSERT_EQ(intents.size(), 1u);
  // The action and the type come first, and the extras follow as key=value. The text and the
  // download link are joined by one space.
  EXPECT_EQ(intents[0].args, (std::vector<std::string>{"android.intent.action.SEND", "text/plain", "",
                                                        "android.intent.extra.TEXT=I scored 40 " + link}));
  EXPECT_TRUE(Outbox::find("_TAG_ShareSimpleText").empty());

  // Cleared so that the check for no Android intent below covers the iPhone share only.
  Outbox::clear();
  usePlatform(RuntimePlatform::IPhonePlayer);
  Util::share("I scored 40");
  auto sheets = Outbox::find("_TAG_ShareSimpleText");
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets[0].args[0], "I scored 40 https://apps.orvel-games.example/app/id1000000001");
  EXPECT_TRUE(Outbox::find("Android.startActivity").empty());

  Outbox::clear();
  usePlatform(RuntimePlatform::LinuxPlayer);
  Util::share("I scored 40");
  EXPECT_TRUE(Outbox::find("Android.startActivity").empty());
  EXPECT_TRUE(Outbox::find("_TAG_ShareSimpleText").empty());
  EXPECT_TRUE(Outbox::find("open_url").empty()) << "the desktop has no share facility";
}

TEST_F(SharingTest, TheMenuShareNamesTheAppAndKeepsTheRunPlaceholders) {
  // Replaces the translation with a known text. The name occurs twice to show that every
  // occurrence is filled in, while #nbombs and #points must survive because this share has no run
  // to take them from.
  Idioma::translations["compartir_punts"] = "#nbombs bombs, #points points in #appname and #appname";
  usePlatform(RuntimePlatform::IPhonePlayer);
  Util::share();
  auto sheets = Outbox::find("_TAG_ShareSimpleText");
  ASSERT_EQ(sheets.size(), 1u);
  // Cuts off the download link, leaving only the translated text to compare.
  EXPECT_EQ(sheets[0].args[0].substr(0, sheets[0].args[0].find(" https://")),
            "#nbombs bombs, #points points in Krasp and Krasp");
}

/// A scene with nothing but a camera that clears to a known colour, drawn by the headless
/// backend when the screen is read.
class ScreenshotTest : public SharingTest {
 protected:
  void SetUp() override {
    SharingTest::SetUp();
    // The expected file name is written in UTC, so the zone is fixed and tzset makes the C library
    // take it up; otherwise the hour would depend on the machine.
    setenv("TZ", "UTC", 1);
    tzset();
    // Size and scene have to be in place before the engine starts. The picture is later expected
    // to measure exactly 90 by 160.
    Screen::setSize(90, 160);
    SceneManager::registerScene("Plain", [](Scene& scene) {
      GameObject& camera = scene.createRoot("Main Camera");
      camera.tag = "MainCamera";
      // The three channels differ, so a picture with red and blue swapped would be noticed.
      camera.AddComponent<Camera>().backgroundColor = {1, 0.5f, 0, 1};
    });
    Engine::start("Plain");
    Engine::frame(1.0 / 60);
    usePlatform(RuntimePlatform::Android);
  }
  static std::vector<fs::path> pictures(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
      // Looks at this folder only, not below it. The order of the entries is unspecified, so the
      // tests use files[0] only once they know there is a single file.
      if (entry.path().extension() == ".png") found.push_back(entry.path());
    }
    return found;
  }
  // As a member it exists before SetUp starts the engine and outlives TearDown.
  HeadlessBackend backend_;
};

TEST_F(ScreenshotTest, AndroidSharesAPngOfTheScreenNamedByTheSecond) {
  using namespace std::chrono;
  const auto at = system_clock::time_point(seconds(1709647502));  // 2024-03-05 14:05:02 UTC
  WallClock::hold(at);
  Util::shareWithScreenShot("look");
  // 900 ms later is still 14:05:02, so the name is the same and the second picture replaces the
  // first.
  WallClock::hold(at + milliseconds(900));
  Util::shareWithScreenShot("look again");

  const fs::path data = Application::persistentDataPath();
  auto files = pictures(data);
  ASSERT_EQ(files.size(), 1u) << "two shares within one second write one file";
  EXPECT_EQ(files[0].filename(), "2024-03-05-140502.png");

  SDL_Surface* picture = IMG_Load(files[0].c_str());
  ASSERT_NE(picture, nullptr) << IMG_GetError();
  EXPECT_EQ(picture->w, 90);
  EXPECT_EQ(picture->h, 160);
  // Brings the picture to three bytes per pixel whatever the PNG loaded as, which the offset below
  // relies on.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGB24, 0);
  ASSERT_NE(rgb, nullptr);
  // Row 80, column 45 is the middle of the picture. Rows may be padded, so the row step is the
  // pitch and not 90 * 3.
  const auto* pixel = static_cast<const Uint8*>(rgb->pixels) + 80 * rgb->pitch + 45 * 3;
  EXPECT_EQ(pixel[0], 255);
  // 0.5 * 255 is 127.5, and the tolerance accepts rounding either way.
  EXPECT_NEAR(pixel[1], 128, 1);
  EXPECT_EQ(pixel[2], 0) << "the file holds the screen's picture";
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(picture);

  auto intents = Outbox::find("Android.startActivity");
  ASSERT_EQ(intents.size(), 2u);
  const std::string link = Util::getDownloadLink();
  // Both shares sent an intent although they wrote one file; the second carries its own text and a
  // link to that file.
  EXPECT_EQ(intents[1].args, (std::vector<std::string>{"android.intent.action.SEND", "image/jpeg", "",
                                                        "android.intent.extra.SUBJECT=" + link,
                                                        "android.intent.extra.TEXT=look again " + link,
                                                        "android.intent.extra.STREAM=file://" + files[0].string()}));

  // The clock now reads 14:05:03, so the name differs and the earlier picture is kept.
  WallClock::hold(at + seconds(1));
  Util::shareWithScreenShot("later");
  EXPECT_EQ(pictures(data).size(), 2u) << "the next second gets a file of its own";
}

TEST_F(ScreenshotTest, IphoneSharesTheTextOnlyAndTheDesktopNothing) {
  usePlatform(RuntimePlatform::IPhonePlayer);
  Util::shareWithScreenShot("look");
  auto sheets = Outbox::find("_TAG_ShareSimpleText");
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets[0].args[0], "look " + Util::getDownloadLink());
  usePlatform(RuntimePlatform::LinuxPlayer);
  Util::shareWithScreenShot("look");
  // The outbox was not cleared after the iPhone share, so a count that stays at 1 means the
  // desktop added nothing.
  EXPECT_EQ(Outbox::find("_TAG_ShareSimpleText").size(), 1u);
  EXPECT_TRUE(Outbox::find("Android.startActivity").empty());
  EXPECT_TRUE(pictures(Application::persistentDataPath()).empty());
}

}  // namespace
